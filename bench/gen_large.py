#!/usr/bin/env python3
"""Builds a large, realistic, internally consistent version-30 Korvanta store.

Usage:  gen_large.py OUT.db [--scale S] [--seed N] [--force] [--schema PATH]

Scale 1 is a large workshop after three years (about 1.16 million rows,
100,000 tickets, a 155 MiB file, ~35 s).  --scale 0.1 gives a tenth of every
row count (settings always hold the same 84 keys: every key the settings table knows).
The same seed and scale give a byte-identical file.  At the end it prints the
row counts and the file size and runs consistency queries (exit 1 on failure).

Tables and indexes come verbatim from schema-v30.json, created in the order
of the store's create steps (tables, then the directory tables with their
indexes, then the remaining tables, then the other 53 indexes), and the file is
stamped PRAGMA user_version = 30.  Rows are then inserted day by day across all
tables, in the order the application would have written them, so the pages of
the tables and indexes are interleaved the way a long-used file's are (no
VACUUM, no ANALYZE).  Row ids follow creation time in every table.

Consistency kept (the rules the application keeps between its tables):
- every ticket's customerPhone is a customers.phone (normalised Iraqi mobile,
  11 digits, e.g. 07701234567) and customerName is that customer's name;
  retail sales / plans / coupons / raffle winners with a phone use customers too;
- ticket ids and all receipt numbers are unique 8-digit texts; stock codes are
  12-digit generated codes ("10"/"20" + 10 digits) or 8-digit / 13-digit barcodes;
- statuses 0..4 follow the ticket's age; device_payments never go past the
  estimated cost (deposit + payments <= estimatedCost), come after intake and
  never after "now"; updatedAt is the last change (status or payment);
- collection receipts: rows sharing an 8-digit receiptNo with
  distributionMethod "equal"/"manual" over one customer's tickets;
- stock: inventory_items.quantity = purchases - sales + returns - damages -
  parts used on tickets - assembly consumption; retail_products.quantity =
  supplier purchases + assembled - sold + returned; updatedAt = last movement;
- sale figures follow the cashier / part-sale formulas (subtotal, discount,
  total, paidAmount <= total, costTotal, profit; line totals; returns with
  refund = debt reduction + cash refund, profitImpact = refund - cost);
- JSON list columns hold valid JSON lists (imagePaths, attachments,
  componentsJson with InventoryAssemblyComponentModel objects, winnersJson
  with RaffleWinnerModel objects);
- times are epoch milliseconds, spread over 3 years (2022-12-01 .. 2025-11-30,
  Baghdad local time, opening hours, quieter Fridays, growing business).
"""
import argparse
import bisect
import calendar
import datetime as dt
import itertools
import json
import math
import os
import random
import sqlite3
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SCHEMA = os.path.normpath(os.path.join(HERE, 'schema-v30.json'))

R = random.Random(0)  # reseeded in main()

# ----------------------------------------------------------------------------- time
MS = 1
MIN = 60_000
HOUR = 3_600_000
DAY = 86_400_000
LOCAL_OFFSET = 3 * HOUR  # Asia/Baghdad, UTC+3 all year
NDAYS = 1095
LAST_LOCAL_DAY = dt.date(2025, 11, 30)
FIRST_LOCAL_DAY = LAST_LOCAL_DAY - dt.timedelta(days=NDAYS - 1)
T0 = calendar.timegm(FIRST_LOCAL_DAY.timetuple()) * 1000 - LOCAL_OFFSET  # local midnight, day 0
NOW = T0 + NDAYS * DAY - 1  # last millisecond of the last local day ("now" of the data set)

HOLIDAYS = {(1, 1), (1, 6), (3, 21), (5, 1), (7, 14), (10, 3), (12, 10), (12, 25)}


def _day_weights():
    w = []
    for d in range(NDAYS):
        day = FIRST_LOCAL_DAY + dt.timedelta(days=d)
        f = 0.55 + 0.9 * d / NDAYS  # the workshop grows
        if day.weekday() == 4:
            f *= 0.45  # Friday
        if (day.month, day.day) in HOLIDAYS:
            f *= 0.15
        w.append(f)
    return w


DAYCUM = list(itertools.accumulate(_day_weights()))
OPEN_HOURS = [10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22]
HOURCUM = list(itertools.accumulate([4, 6, 7, 6, 5, 5, 6, 8, 9, 9, 8, 5, 2]))


def t_between(lo, hi):
    """A business-hours time in [lo, hi], days weighted by activity."""
    lo = max(lo, T0)
    hi = min(hi, NOW)
    if hi <= lo:
        return lo
    if hi - lo < 2 * DAY:
        return lo + R.randrange(hi - lo + 1)
    dlo = (lo - T0) // DAY
    dhi = (hi - T0) // DAY
    c0 = DAYCUM[dlo - 1] if dlo > 0 else 0.0
    c1 = DAYCUM[dhi]
    for _ in range(4):
        d = bisect.bisect_left(DAYCUM, c0 + R.random() * (c1 - c0))
        d = min(max(d, dlo), dhi)
        h = OPEN_HOURS[min(len(OPEN_HOURS) - 1, bisect.bisect_right(HOURCUM, R.random() * HOURCUM[-1]))]
        t = T0 + d * DAY + h * HOUR + R.randrange(HOUR)
        if lo <= t <= hi:
            return t
    return lo + R.randrange(hi - lo + 1)


def times_sorted(n, lo=T0, hi=NOW):
    return sorted(t_between(lo, hi) for _ in range(n))


def later(t, lo_ms, hi_ms):
    """t plus a random delay, never after NOW (returns None when it would be)."""
    v = t + R.randrange(lo_ms, hi_ms + 1)
    return v if v <= NOW else None


EPOCH = dt.datetime(1970, 1, 1)


def add_months(t, months):
    """Same local day and time `months` later, cut to the month's last day (like _addMonths)."""
    d = EPOCH + dt.timedelta(milliseconds=t + LOCAL_OFFSET)
    m = d.month - 1 + months
    y = d.year + m // 12
    m = m % 12 + 1
    d2 = d.replace(year=y, month=m, day=min(d.day, calendar.monthrange(y, m)[1]))
    delta = d2 - EPOCH
    return delta.days * DAY + delta.seconds * 1000 + delta.microseconds // 1000 - LOCAL_OFFSET


# ----------------------------------------------------------------------------- helpers
def iqd(x, step=250):
    """An Iraqi-dinar amount rounded to a step (prices are typed in whole 250s)."""
    v = int(round(x / step)) * step
    return float(v if v >= step else step)


def r2(x):
    """The application's _roundMoney: two decimals written and read back."""
    return float('%.2f' % x)


class Picker:
    def __init__(self, items, weights):
        self.items = items
        self.cum = list(itertools.accumulate(weights))
        self.tot = self.cum[-1]
        self.n = len(items)

    def pick(self):
        i = bisect.bisect_right(self.cum, R.random() * self.tot)
        return self.items[i if i < self.n else self.n - 1]


def weighted_sample(items, weights, k):
    """k distinct items, weighted (Efraimidis-Spirakis)."""
    keyed = sorted(((R.random() ** (1.0 / w), i) for i, w in enumerate(weights)), reverse=True)
    return [items[i] for _, i in keyed[:k]]


class Unique8:
    def __init__(self):
        self.used = set()

    def draw(self):
        while True:
            s = '%08d' % R.randrange(100_000_000)
            if s not in self.used:
                self.used.add(s)
                return s


IQ_PREFIX = Picker(['0750', '0751', '0770', '0771', '0772', '0773', '0774', '0780', '0781', '0782', '0790', '0791'],
                   [10, 4, 22, 9, 6, 3, 2, 20, 9, 3, 8, 4])


def iq_phone(used):
    while True:
        p = IQ_PREFIX.pick() + '%07d' % R.randrange(10_000_000)
        if p not in used:
            used.add(p)
            return p


def split_int(total, k):
    """total split into k positive integers (total >= k)."""
    if k <= 1:
        return [total]
    cuts = sorted(R.sample(range(1, total), k - 1))
    parts = []
    prev = 0
    for c in cuts + [total]:
        parts.append(c - prev)
        prev = c
    return parts


def split_money(total, k, step=1000):
    """total split into k amounts, each a multiple of step except the last."""
    if k <= 1 or total < step * k:
        return [total]
    out = []
    left = total
    for i in range(k - 1):
        share = left / (k - i) * R.uniform(0.6, 1.4)
        a = max(step, int(share // step) * step)
        if a >= left - step * (k - 1 - i):
            a = max(step, int((left - step * (k - 1 - i)) // step) * step)
        out.append(float(a))
        left -= a
    out.append(float(r2(left)))
    return out


# ----------------------------------------------------------------------------- vocab
MALE = ["محمد", "علي", "حسين", "حسن", "أحمد", "مصطفى", "عباس", "كرار", "حيدر", "زيد", "عمر", "يوسف", "سجاد",
        "مرتضى", "منتظر", "مهدي", "جعفر", "قاسم", "سيف", "ليث", "عمار", "ياسر", "إبراهيم", "خالد", "سلام", "باسم",
        "رعد", "نبيل", "فراس", "أمير", "مؤمل", "حمزة", "طه", "عبدالله", "ضياء", "وسام", "أيمن", "صادق", "هادي",
        "رضا", "أنس", "سعد", "ماجد", "نزار", "جاسم", "كاظم", "صلاح", "غيث", "آدم", "أكرم", "محمود", "فاضل",
        "جبار", "ستار", "عادل", "كريم", "ميثم", "علاء", "همام", "بلال"]
FEMALE = ["فاطمة", "زينب", "مريم", "نور", "سارة", "رقية", "هدى", "زهراء", "آية", "شهد", "رسل", "دعاء", "بنين",
          "أسماء", "غدير", "حوراء", "إسراء", "سجى", "مروة", "رغد", "تبارك", "ضحى", "هبة", "لمى", "ياسمين", "أمل"]
FAMILY = ["الجبوري", "الدليمي", "العبيدي", "التميمي", "الساعدي", "الربيعي", "الخفاجي", "الموسوي", "الحسيني",
          "الشمري", "الزبيدي", "العزاوي", "الكعبي", "البياتي", "الجنابي", "الحلي", "العامري", "السوداني", "اللامي",
          "المالكي", "الكناني", "العكيلي", "الياسري", "الطائي", "الأسدي", "الحمداني", "البغدادي", "النجفي",
          "الكربلائي", "الفتلاوي", "الشويلي", "المحمداوي", "الغزي", "الحچامي"]
LATIN_FIRST = ["Ahmed", "Ali", "Mohammed", "Hussein", "Omar", "Zaid", "Sara", "Noor", "Karar", "Mustafa", "Yousif",
               "Hasan", "Dilan", "Rebaz", "Shilan", "Aram", "Karwan", "Hawre", "Lana", "Sivan", "Baran", "Zhyar"]
LATIN_LAST = ["Ali", "Hassan", "Kareem", "Jabbar", "Salih", "Aziz", "Ahmed", "Qadir", "Rasul", "Omer", "Mahmood",
              "Jalal", "Hama", "Karim"]
SHOP_KIND = ["محل", "مكتب", "مركز", "معرض"]
SHOP_NAME = ["النور", "الأمير", "الريان", "الفرات", "دجلة", "البيان", "السلام", "الأمل", "المستقبل", "الوفاء",
             "الإبداع", "النخبة", "الصفوة", "بغداد", "الكرار", "الزهراء", "الحسنين", "الجوهرة", "اللؤلؤة", "الشموخ",
             "الرافدين", "الكوثر", "الهدى", "الفجر", "العراق", "المنصور", "الكرادة", "الأعظمية", "السيدية"]
SHOP_SUFFIX = ["للموبايل", "للهواتف النقالة", "للاتصالات", "لصيانة الموبايل", "موبايل", "للإلكترونيات"]


def person_name():
    u = R.random()
    if u < 0.03:
        return R.choice(LATIN_FIRST) + ' ' + R.choice(LATIN_LAST)
    first = R.choice(FEMALE) if R.random() < 0.2 else R.choice(MALE)
    if u < 0.08:
        return 'أبو ' + R.choice(MALE)
    if u < 0.18:
        return first
    if u < 0.75:
        return first + ' ' + R.choice(MALE)
    return first + ' ' + R.choice(MALE) + ' ' + R.choice(FAMILY)


def shop_name():
    return '%s %s %s' % (R.choice(SHOP_KIND), R.choice(SHOP_NAME), R.choice(SHOP_SUFFIX))


# (brand, model, tier, popularity, release year, release month)
MODELS = [
    ('Samsung', 'Galaxy A10', 1, 3, 2019, 3), ('Samsung', 'Galaxy A10s', 1, 2, 2019, 8),
    ('Samsung', 'Galaxy A11', 1, 2, 2020, 3), ('Samsung', 'Galaxy A12', 1, 6, 2020, 11),
    ('Samsung', 'Galaxy A13', 1, 5, 2022, 3), ('Samsung', 'Galaxy A14', 1, 5, 2023, 1),
    ('Samsung', 'Galaxy A15', 1, 4, 2023, 12), ('Samsung', 'Galaxy A16', 1, 2, 2024, 10),
    ('Samsung', 'Galaxy A20s', 1, 3, 2019, 9), ('Samsung', 'Galaxy A21s', 1, 4, 2020, 6),
    ('Samsung', 'Galaxy A22', 1, 3, 2021, 6), ('Samsung', 'Galaxy A23', 2, 4, 2022, 3),
    ('Samsung', 'Galaxy A24', 2, 3, 2023, 4), ('Samsung', 'Galaxy A25', 2, 3, 2023, 12),
    ('Samsung', 'Galaxy A30s', 1, 3, 2019, 8), ('Samsung', 'Galaxy A31', 2, 3, 2020, 4),
    ('Samsung', 'Galaxy A32', 2, 4, 2021, 2), ('Samsung', 'Galaxy A33', 2, 3, 2022, 3),
    ('Samsung', 'Galaxy A34', 2, 4, 2023, 3), ('Samsung', 'Galaxy A35', 2, 3, 2024, 3),
    ('Samsung', 'Galaxy A50', 2, 4, 2019, 3), ('Samsung', 'Galaxy A51', 2, 6, 2019, 12),
    ('Samsung', 'Galaxy A52', 2, 6, 2021, 3), ('Samsung', 'Galaxy A53', 2, 5, 2022, 3),
    ('Samsung', 'Galaxy A54', 2, 5, 2023, 3), ('Samsung', 'Galaxy A55', 2, 3, 2024, 3),
    ('Samsung', 'Galaxy A71', 2, 4, 2020, 1), ('Samsung', 'Galaxy A72', 2, 3, 2021, 3),
    ('Samsung', 'Galaxy A73', 2, 2, 2022, 4), ('Samsung', 'Galaxy M31', 2, 1, 2020, 3),
    ('Samsung', 'Galaxy S10', 3, 2, 2019, 3), ('Samsung', 'Galaxy S10 Plus', 3, 1, 2019, 3),
    ('Samsung', 'Galaxy S20 Ultra', 3, 2, 2020, 3), ('Samsung', 'Galaxy S21 Ultra', 3, 3, 2021, 1),
    ('Samsung', 'Galaxy S22 Ultra', 3, 3, 2022, 2), ('Samsung', 'Galaxy S23 Ultra', 3, 3, 2023, 2),
    ('Samsung', 'Galaxy S24 Ultra', 3, 3, 2024, 1), ('Samsung', 'Galaxy S25 Ultra', 3, 1, 2025, 2),
    ('Samsung', 'Galaxy Note 10 Plus', 3, 2, 2019, 8), ('Samsung', 'Galaxy Note 20 Ultra', 3, 2, 2020, 8),
    ('Samsung', 'Galaxy Z Flip 4', 3, 1, 2022, 8), ('Samsung', 'Galaxy Z Fold 4', 3, 1, 2022, 8),
    ('Apple', 'iPhone 7', 2, 2, 2016, 9), ('Apple', 'iPhone 7 Plus', 2, 3, 2016, 9),
    ('Apple', 'iPhone 8', 2, 2, 2017, 9), ('Apple', 'iPhone 8 Plus', 2, 3, 2017, 9),
    ('Apple', 'iPhone X', 3, 3, 2017, 11), ('Apple', 'iPhone XR', 3, 4, 2018, 10),
    ('Apple', 'iPhone XS Max', 3, 4, 2018, 9), ('Apple', 'iPhone 11', 3, 8, 2019, 9),
    ('Apple', 'iPhone 11 Pro', 3, 3, 2019, 9), ('Apple', 'iPhone 11 Pro Max', 3, 6, 2019, 9),
    ('Apple', 'iPhone 12', 3, 4, 2020, 10), ('Apple', 'iPhone 12 Pro', 3, 3, 2020, 10),
    ('Apple', 'iPhone 12 Pro Max', 3, 5, 2020, 11), ('Apple', 'iPhone 13', 3, 5, 2021, 9),
    ('Apple', 'iPhone 13 Pro', 3, 3, 2021, 9), ('Apple', 'iPhone 13 Pro Max', 3, 6, 2021, 9),
    ('Apple', 'iPhone 14', 3, 3, 2022, 9), ('Apple', 'iPhone 14 Plus', 3, 1, 2022, 10),
    ('Apple', 'iPhone 14 Pro', 3, 3, 2022, 9), ('Apple', 'iPhone 14 Pro Max', 3, 5, 2022, 9),
    ('Apple', 'iPhone 15', 3, 3, 2023, 9), ('Apple', 'iPhone 15 Pro', 3, 2, 2023, 9),
    ('Apple', 'iPhone 15 Pro Max', 3, 4, 2023, 9), ('Apple', 'iPhone 16', 3, 2, 2024, 9),
    ('Apple', 'iPhone 16 Pro Max', 3, 3, 2024, 9), ('Apple', 'iPhone 17 Pro Max', 3, 1, 2025, 9),
    ('Xiaomi', 'Redmi 9A', 1, 4, 2020, 7), ('Xiaomi', 'Redmi 9C', 1, 3, 2020, 7),
    ('Xiaomi', 'Redmi 10', 1, 3, 2021, 8), ('Xiaomi', 'Redmi 10C', 1, 3, 2022, 3),
    ('Xiaomi', 'Redmi 12', 1, 3, 2023, 6), ('Xiaomi', 'Redmi 12C', 1, 3, 2023, 1),
    ('Xiaomi', 'Redmi 13C', 1, 3, 2023, 11), ('Xiaomi', 'Redmi Note 8', 1, 3, 2019, 8),
    ('Xiaomi', 'Redmi Note 9', 1, 4, 2020, 4), ('Xiaomi', 'Redmi Note 9 Pro', 2, 2, 2020, 4),
    ('Xiaomi', 'Redmi Note 10', 2, 4, 2021, 3), ('Xiaomi', 'Redmi Note 10 Pro', 2, 3, 2021, 3),
    ('Xiaomi', 'Redmi Note 11', 2, 4, 2022, 1), ('Xiaomi', 'Redmi Note 12', 2, 4, 2023, 3),
    ('Xiaomi', 'Redmi Note 12 Pro', 2, 2, 2023, 1), ('Xiaomi', 'Redmi Note 13', 2, 4, 2024, 1),
    ('Xiaomi', 'Redmi Note 13 Pro', 2, 2, 2024, 1), ('Xiaomi', 'Redmi Note 14', 2, 2, 2025, 1),
    ('Xiaomi', 'Poco X3 Pro', 2, 3, 2021, 3), ('Xiaomi', 'Poco X5 Pro', 2, 2, 2023, 2),
    ('Xiaomi', 'Poco F5', 2, 1, 2023, 5), ('Xiaomi', 'Xiaomi 12T', 2, 1, 2022, 10),
    ('Xiaomi', 'Xiaomi 13T', 2, 1, 2023, 9),
    ('Oppo', 'A15', 1, 2, 2020, 10), ('Oppo', 'A16', 1, 2, 2021, 7), ('Oppo', 'A17', 1, 2, 2022, 9),
    ('Oppo', 'A57', 1, 2, 2022, 4), ('Oppo', 'A78', 2, 1, 2023, 1), ('Oppo', 'Reno 7', 2, 1, 2021, 11),
    ('Oppo', 'Reno 8', 2, 1, 2022, 5),
    ('Huawei', 'Y7 Prime 2019', 1, 2, 2019, 1), ('Huawei', 'Y9 Prime 2019', 1, 3, 2019, 5),
    ('Huawei', 'Y9s', 1, 2, 2019, 10), ('Huawei', 'Nova 7i', 2, 2, 2020, 2), ('Huawei', 'P30 Lite', 2, 2, 2019, 3),
    ('Huawei', 'P40 Lite', 2, 1, 2020, 2),
    ('Honor', 'X8', 1, 2, 2022, 3), ('Honor', 'X9a', 2, 1, 2023, 1), ('Honor', 'X7b', 1, 1, 2023, 12),
    ('Honor', '90', 2, 1, 2023, 7),
    ('Realme', 'C11', 1, 1, 2020, 7), ('Realme', 'C21', 1, 2, 2021, 3), ('Realme', 'C25', 1, 1, 2021, 3),
    ('Realme', 'C35', 1, 2, 2022, 2), ('Realme', 'C55', 1, 2, 2023, 3), ('Realme', '9 Pro', 2, 1, 2022, 2),
    ('Infinix', 'Hot 10', 1, 2, 2020, 10), ('Infinix', 'Hot 11', 1, 2, 2021, 9), ('Infinix', 'Hot 12', 1, 2, 2022, 4),
    ('Infinix', 'Hot 30', 1, 2, 2023, 5), ('Infinix', 'Hot 40', 1, 1, 2023, 12), ('Infinix', 'Note 12', 1, 1, 2022, 5),
    ('Infinix', 'Note 30', 2, 1, 2023, 5),
    ('Tecno', 'Spark 8', 1, 1, 2021, 9), ('Tecno', 'Spark 10', 1, 1, 2023, 3), ('Tecno', 'Camon 20', 2, 1, 2023, 5),
    ('Tecno', 'Pova 5', 1, 1, 2023, 8),
    ('Vivo', 'Y20', 1, 1, 2020, 9), ('Vivo', 'Y21', 1, 1, 2021, 8), ('Vivo', 'Y33s', 1, 1, 2021, 8),
]
BRAND_AR = {'Samsung': 'سامسونج', 'Apple': 'ايفون', 'Xiaomi': 'شاومي', 'Oppo': 'اوبو', 'Huawei': 'هواوي',
            'Honor': 'هونر', 'Realme': 'ريلمي', 'Infinix': 'انفنكس', 'Tecno': 'تكنو', 'Vivo': 'فيفو'}
MODEL_RELEASE = []
for _m in MODELS:
    MODEL_RELEASE.append(calendar.timegm(dt.date(_m[4], _m[5], 15).timetuple()) * 1000)
MODEL_PICK = Picker(list(range(len(MODELS))), [m[3] for m in MODELS])
OLD_MODELS = [i for i, r in enumerate(MODEL_RELEASE) if r < T0]


def model_at(t):
    for _ in range(30):
        i = MODEL_PICK.pick()
        if MODEL_RELEASE[i] <= t:
            return i
    return R.choice(OLD_MODELS)


def model_label(i):
    """How a model is written in parts and products: 'Galaxy A52', 'iPhone 13', 'Redmi Note 10'."""
    b, m = MODELS[i][0], MODELS[i][1]
    if b in ('Samsung', 'Apple', 'Xiaomi'):
        return m
    return b + ' ' + m


def model_typed(i):
    """How a model is typed on a ticket (free text)."""
    b, m = MODELS[i][0], MODELS[i][1]
    u = R.random()
    if b == 'Apple':
        s = m if u < 0.72 else ('Apple ' + m if u < 0.84 else 'ايفون ' + m.replace('iPhone ', ''))
    else:
        if u < 0.6:
            s = b + ' ' + m
        elif u < 0.82:
            s = m
        else:
            s = BRAND_AR[b] + ' ' + m.replace('Galaxy ', '')
    v = R.random()
    if v < 0.08:
        s += ' ' + R.choice(['64GB', '128GB', '256GB', '512GB'])
    elif v < 0.13:
        s += ' ' + R.choice(['أسود', 'أبيض', 'أزرق', 'ذهبي', 'بنفسجي', 'أخضر'])
    return s


# parts: key -> (name, category, variants, cost by tier, demand weight on counter sales)
COLORS6 = ['أسود', 'أبيض', 'أزرق', 'أخضر', 'ذهبي', 'فضي']
SCREEN_GRADES = [('أصلية', 1.45), ('أصلية سحب', 1.1), ('OLED', 1.2), ('INCELL', 0.7), ('TFT', 0.55),
                 ('درجة أولى', 0.85), ('سيرفس باك', 1.6)]
PARTS = {
    'screen': ('شاشة', 'شاشات', [(g + ' ' + f + (' ' + c if c else ''), gm * (1.15 if f == 'مع إطار' else 1.0))
                                 for g, gm in SCREEN_GRADES for f in ('مع إطار', 'بدون إطار')
                                 for c in ([''] + (['أسود', 'أبيض', 'أزرق'] if f == 'مع إطار' else []))],
               (22000, 45000, 110000), 10),
    'battery': ('بطارية', 'بطاريات', [('أصلية', 1.3), ('درجة أولى', 0.9), ('عالية السعة', 1.1), ('Deji', 1.0),
                                      ('Baseus', 1.15)], (7000, 10000, 22000), 8),
    'charge_port': ('سوكت شحن', 'سوكتات وفلاتات', [('أصلي', 1.3), ('درجة أولى', 0.9)], (2500, 4000, 8000), 6),
    'charge_flex': ('فلاتة شحن', 'سوكتات وفلاتات', [('أصلية', 1.3), ('درجة أولى', 0.9)], (4000, 6000, 15000), 6),
    'earpiece': ('سماعة مكالمات', 'سماعات ومايكات', [('أصلية', 1.3), ('تجاري', 0.8)], (2000, 3500, 7000), 3),
    'speaker': ('سبيكر خارجي', 'سماعات ومايكات', [('أصلي', 1.3), ('تجاري', 0.8)], (2500, 4000, 9000), 3),
    'mic': ('مايك', 'سماعات ومايكات', [('أصلي', 1.0)], (1500, 2500, 5000), 3),
    'rear_camera': ('كاميرا خلفية', 'كاميرات', [('أصلية', 1.3), ('سحب', 0.85)], (8000, 15000, 45000), 2),
    'front_camera': ('كاميرا أمامية', 'كاميرات', [('أصلية', 1.3), ('سحب', 0.85)], (5000, 9000, 25000), 1),
    'camera_glass': ('زجاج كاميرا', 'كاميرات', [('مع إطار', 1.3), ('بدون إطار', 0.8)], (1000, 1500, 3000), 3),
    'back_cover': ('غطاء خلفي', 'أغطية وهياكل', [(c + ' ' + g, gm) for c in COLORS6
                                                  for g, gm in (('أصلي', 1.3), ('تجاري', 0.8))],
                   (4000, 7000, 18000), 3),
    'frame': ('هيكل وسط', 'أغطية وهياكل', [(c, 1.0) for c in COLORS6], (6000, 10000, 25000), 1),
    'power_flex': ('فلاتة باور وصوت', 'فلاتات', [('أصلية', 1.0)], (2500, 4000, 9000), 2),
    'sim_tray': ('درج شريحة', 'أغطية وهياكل', [(c, 1.0) for c in COLORS6[:4]], (750, 1000, 2500), 2),
    'vibrator': ('هزاز', 'قطع صغيرة', [('أصلي', 1.0)], (1000, 1500, 3000), 1),
    'ic_charge': ('IC شحن', 'قطع بورد', [('أصلي', 1.0)], (3000, 5000, 9000), 2),
    'board': ('بورد', 'قطع بورد', [('64GB', 0.9), ('128GB', 1.0), ('256GB', 1.2)], (40000, 80000, 220000), 1),
    'main_flex': ('فلاتة بورد', 'فلاتات', [('أصلية', 1.0)], (3000, 5000, 12000), 1),
    'proximity': ('حساس', 'قطع صغيرة', [('أصلي', 1.0)], (1500, 2500, 5000), 1),
    'touch_glass': ('زجاج شاشة', 'شاشات', [('مع OCA', 1.2), ('بدون OCA', 0.8)], (2000, 3000, 6000), 3),
    'fingerprint': ('فلاتة بصمة', 'فلاتات', [('أصلية', 1.0)], (3000, 5000, 10000), 1),
}
CONSUMABLES = [('لاصق B7000 ' + s, 'مواد ولوازم', 1500 * k) for s, k in (('15ml', 1), ('50ml', 2), ('110ml', 3))] + \
              [('لاصق T7000 ' + s, 'مواد ولوازم', 1750 * k) for s, k in (('15ml', 1), ('50ml', 2), ('110ml', 3))] + \
              [('قصدير لحام ' + s, 'مواد ولوازم', 3000 * k) for s, k in (('0.3mm', 1), ('0.5mm', 1), ('0.8mm', 2))] + \
              [('معجون لحام ' + s, 'مواد ولوازم', 4000 * k) for s, k in (('Mechanic', 1), ('Relife', 1), ('Amtech', 2))] + \
              [('OCA ' + m, 'مواد ولوازم', 6000) for m in ('iPhone 11', 'iPhone 12', 'iPhone 13', 'Galaxy A51', 'Galaxy A52')] + \
              [('شريط كابتون ' + s, 'مواد ولوازم', 1500) for s in ('10mm', '20mm')] + \
              [('كحول تنظيف IPA 1L', 'مواد ولوازم', 5000), ('فلكس لحام Amtech', 'مواد ولوازم', 7000),
               ('أسلاك جمبر', 'مواد ولوازم', 3000), ('براغي ايفون طقم', 'قطع صغيرة', 2500),
               ('براغي سامسونج طقم', 'قطع صغيرة', 2000), ('شفاط لحام', 'مواد ولوازم', 4000)]

# ticket issues: (text, weight, part key or None, price range for tier 1 when no part)
ISSUES = [
    ('شاشة مكسورة', 22, 'screen', None), ('تبديل شاشة', 8, 'screen', None), ('اللمس لا يعمل', 4, 'screen', None),
    ('كسر زجاج الشاشة فقط', 3, 'touch_glass', None),
    ('تبديل بطارية', 10, 'battery', None), ('البطارية تفرغ بسرعة', 5, 'battery', None),
    ('لا يشحن', 9, 'charge_port', None), ('الشحن بطيء', 3, 'charge_flex', None),
    ('سقوط بالماء', 4, None, (25000, 60000)), ('لا يشتغل', 4, 'ic_charge', None),
    ('تعليق على الشعار', 3, None, (10000, 25000)), ('فرمتة وتحديث نظام', 4, None, (5000, 15000)),
    ('نسيان رمز القفل', 3, None, (10000, 25000)), ('حساب جوجل FRP', 2, None, (15000, 30000)),
    ('السماعة لا تعمل', 3, 'earpiece', None), ('الصوت الخارجي ضعيف', 2, 'speaker', None),
    ('المايك لا يعمل', 3, 'mic', None), ('الكاميرا الخلفية لا تعمل', 2, 'rear_camera', None),
    ('الكاميرا الأمامية لا تعمل', 1, 'front_camera', None),
    ('زجاج الكاميرا مكسور', 2, 'camera_glass', None), ('تبديل غطاء خلفي', 4, 'back_cover', None),
    ('زر التشغيل لا يعمل', 2, 'power_flex', None), ('الشبكة ضعيفة', 2, None, (15000, 50000)),
    ('الواي فاي لا يعمل', 1, None, (15000, 40000)), ('البصمة لا تعمل', 1, 'fingerprint', None),
    ('حرارة عالية', 1, None, (10000, 30000)), ('الهيكل مضروب', 1, 'frame', None), ('فحص عام', 2, None, (5000, 10000)),
    ('الهزاز لا يعمل', 1, 'vibrator', None), ('الشريحة لا تقرأ', 1, 'sim_tray', None),
]
ISSUE_PICK = Picker(ISSUES, [x[1] for x in ISSUES])
TICKET_NOTES = ['الزبون مستعجل', 'تم الاتصال بالزبون', 'يريد قطعة أصلية', 'بدون ضمان', 'الجهاز مفتوح سابقاً',
                'الزبون سيراجع غداً', 'يحتاج موافقة على السعر', 'الجهاز فيه ضربة', 'تم إبلاغ الزبون بالسعر',
                'الدفع عند الاستلام', 'زبون دائم', 'حفظ البيانات مطلوب']
ATTACH = ['شاحن', 'كفر', 'شريحة', 'كارت ذاكرة', 'علبة الجهاز', 'سماعة', 'قلم', 'كيبل']
WARRANTY_NOTES = ['ضمان على القطعة فقط', 'الضمان لا يشمل الكسر والماء', 'ضمان شهر', 'ضمان 3 أشهر على الشاشة',
                  'ضمان البطارية 6 أشهر', '']

# retail catalogue
CHARGER_BRANDS = ['Anker', 'Baseus', 'Samsung', 'Apple', 'Xiaomi', 'Oraimo', 'Ugreen', 'Joyroom', 'Hoco', 'Ldnio']
EARBUDS = ['AirPods Pro 2', 'AirPods 3', 'AirPods 4', 'Galaxy Buds2 Pro', 'Galaxy Buds FE', 'Galaxy Buds3',
           'Redmi Buds 4', 'Redmi Buds 5', 'Redmi Buds 6 Active', 'Oraimo FreePods 4', 'Oraimo Riff',
           'Lenovo LP40', 'Lenovo LP40 Pro', 'Anker Soundcore Life P3', 'Anker Soundcore R50i', 'JBL Tune 130NC',
           'JBL Wave 200', 'Huawei FreeBuds SE', 'Honor Choice Earbuds X5', 'Baseus Bowie E8', 'QCY T13',
           'Haylou GT1', 'Realme Buds T100', 'Infinix XE23', 'Hoco EW04']
WATCHES = ['Apple Watch SE', 'Apple Watch Series 9', 'Galaxy Watch 6', 'Galaxy Fit 3', 'Redmi Watch 3',
           'Xiaomi Smart Band 8', 'Huawei Band 8', 'Amazfit Bip 5', 'Haylou Solar', 'Honor Band 7', 'T500 Smart Watch',
           'Oraimo Watch 2', 'Kieslect KR', 'Mibro C2', 'Zeblaze Btalk']
SPEAKERS = ['JBL Go 3', 'JBL Flip 6', 'JBL Charge 5', 'Anker Soundcore 2', 'Xiaomi Mi Portable', 'Oraimo SoundGo',
            'Tronsmart T7', 'Hoco BS33', 'Borofone BR3', 'Sony SRS-XB13', 'Marshall Emberton', 'Baseus V1',
            'Kisonli K5', 'Awei Y669', 'EWA A106']


def retail_catalogue():
    """(name, category, cost, margin, popularity) tuples, most popular first."""
    out = []
    top = sorted(range(len(MODELS)), key=lambda i: -MODELS[i][3])
    case_models = top[:80]
    for i in case_models:
        mats = ['سيليكون', 'شفاف', 'جلد', 'مضاد للصدمات'] + (['MagSafe'] if MODELS[i][0] == 'Apple' else [])
        for mat in mats:
            for col in ['أسود', 'أزرق', 'وردي', 'أحمر', 'بنفسجي']:
                if mat == 'شفاف' and col != 'أسود':
                    continue
                out.append(('كفر %s %s %s' % (model_label(i), mat, col) if mat != 'شفاف' else
                            'كفر %s شفاف' % model_label(i), 'كفرات',
                            R.choice([2000, 2500, 3000, 4000, 5000, 6000]), R.uniform(1.8, 2.6), 3.0 * MODELS[i][3]))
        for kind, cost in (('زجاج 9D', 750), ('نانو', 1000), ('خصوصية', 2000), ('زجاج كامل', 1000), ('مطفي', 1250)):
            out.append(('واقي شاشة %s %s' % (model_label(i), kind), 'واقيات شاشة', cost, R.uniform(2.5, 4.0),
                        4.0 * MODELS[i][3]))
        for col in ('شفاف', 'أسود'):
            out.append(('واقي كاميرا %s %s' % (model_label(i), col), 'واقيات شاشة', 750, R.uniform(2.5, 4.0),
                        1.5 * MODELS[i][3]))
    for b in CHARGER_BRANDS:
        for w, c in (('12W', 5000), ('20W', 9000), ('25W', 10000), ('33W', 12000), ('45W', 16000), ('65W', 22000)):
            for kind, extra in (('رأس', 0), ('مع كيبل Type-C', 2500), ('مع كيبل Lightning', 3500)):
                out.append(('شاحن %s %s %s' % (b, w, kind), 'شواحن', c + extra, R.uniform(1.3, 1.7), 6))
        for t, c in (('Type-C', 2500), ('Lightning', 3500), ('Micro USB', 1500), ('C to C', 3000),
                     ('C to Lightning', 4500)):
            for ln in ('1m', '2m'):
                out.append(('كيبل %s %s %s' % (b, t, ln), 'كيبلات', c + (1000 if ln == '2m' else 0),
                            R.uniform(1.5, 2.2), 8))
        for kind, c in (('شاحن سيارة', 6000), ('شاحن سيارة سريع', 9000)):
            out.append(('%s %s' % (kind, b), 'شواحن', c, R.uniform(1.4, 1.8), 1))
        for cap, c in (('10000mAh', 15000), ('20000mAh', 24000), ('30000mAh', 33000)):
            out.append(('باور بانك %s %s' % (b, cap), 'باور بانك', c, R.uniform(1.25, 1.5), 2))
        for kind, c in (('سلكية Type-C', 3500), ('سلكية 3.5mm', 2500), ('سلكية Lightning', 6000)):
            out.append(('سماعة %s %s' % (b, kind), 'سماعات', c, R.uniform(1.6, 2.2), 3))
    for e in EARBUDS:
        out.append(('سماعة بلوتوث ' + e, 'سماعات', R.choice([12000, 18000, 25000, 35000, 60000, 150000, 220000]),
                    R.uniform(1.2, 1.45), 3))
    for br in ('SanDisk', 'Kingston', 'Samsung', 'Lexar'):
        for sz, c in (('16GB', 4000), ('32GB', 5500), ('64GB', 8000), ('128GB', 13000), ('256GB', 24000)):
            out.append(('كارت ذاكرة %s %s' % (br, sz), 'ذواكر', c, R.uniform(1.3, 1.6), 2))
            out.append(('فلاش USB %s %s' % (br, sz), 'ذواكر', c + 1000, R.uniform(1.3, 1.6), 1))
    for w in WATCHES:
        out.append(('ساعة ذكية ' + w, 'ساعات ذكية', R.choice([20000, 35000, 60000, 180000, 320000]),
                    R.uniform(1.15, 1.35), 1))
    for s in SPEAKERS:
        out.append(('سبيكر بلوتوث ' + s, 'سبيكرات', R.choice([15000, 30000, 60000, 110000]), R.uniform(1.2, 1.4), 1))
    for k in ('مغناطيسي', 'هوائي', 'للتابلو', 'للمرآة', 'لاسلكي شاحن', 'Baseus', 'Hoco', 'Joyroom', 'Ugreen', 'Remax'):
        out.append(('حامل موبايل للسيارة ' + k, 'إكسسوارات', R.choice([3000, 5000, 8000, 15000]), R.uniform(1.5, 2.0), 1))
    for k in ('ستاند موبايل معدني', 'ستاند موبايل بلاستيك', 'ستاند تابلت', 'رينك لايت 10 انش', 'رينك لايت 18 انش',
              'عصا سيلفي بلوتوث', 'عصا سيلفي ترايبود', 'مايك لاسلكي K8', 'مايك لاسلكي K35', 'قلم لمس عادي',
              'قلم لمس Apple Pencil', 'مسكة خاتم', 'ميدالية AirTag', 'منظف شاشة', 'حقيبة موبايل للرياضة'):
        out.append((k, 'إكسسوارات', R.choice([1500, 3000, 6000, 12000, 25000]), R.uniform(1.5, 2.0), 1))
    for i in top[:60]:
        b = MODELS[i]
        for st in ('128GB', '256GB') if b[2] >= 2 else ('64GB', '128GB'):
            for cond, cm in (('جديد', 1.0), ('مستعمل', 0.62), ('مستعمل نظيف', 0.72)):
                base = {1: 160000, 2: 330000, 3: 900000}[b[2]] * (1.2 if st in ('256GB',) else 1.0)
                out.append(('هاتف %s %s %s' % (model_label(i), st, cond), 'هواتف', iqd(base * cm, 5000),
                            R.uniform(1.06, 1.14), 0.4))
    return out


TECHNICIANS = [('كرار عبد الحسين', '07712345601'), ('مصطفى كاظم', '07801234502'), ('علي رعد', '07501234503'),
               ('حيدر فاضل', '07901234504'), ('سجاد جبار', '07721234505'), ('أحمد ستار', '07811234506'),
               ('منتظر علاء', '07731234507'), ('Yousif Karim', '07511234508')]

INV_SUPPLIER_NAMES = ['شركة النبأ لقطع الغيار', 'مكتب الأمين للجملة', 'شركة الرافدين للهواتف', 'مخزن البصري',
                      'شركة الخليج للإلكترونيات', 'مكتب أبو علي للقطع', 'شركة دبي للموبايل', 'مكتب الصدر',
                      'Guangzhou Huaqiang Parts', 'Shenzhen Mobile Spare', 'Al-Noor Mobile Parts', 'مخزن الكرادة',
                      'مكتب الشورجة للقطع', 'شركة الأندلس', 'مكتب الحسنين', 'شركة السندباد', 'مخزن أبو حيدر',
                      'مكتب النخيل', 'شركة العاصمة للاتصالات', 'مكتب الجادرية', 'شركة كربلاء للقطع', 'مخزن النجف',
                      'شركة أربيل موبايل', 'مكتب البياع', 'شركة اليرموك', 'مكتب الجوهرة للقطع', 'شركة الفرات الأوسط',
                      'مخزن الحلة', 'مكتب الكوت', 'شركة البصرة للتجارة', 'Istanbul Phone Parts', 'مكتب المنصور',
                      'شركة زيونة', 'مكتب الأعظمية', 'شركة الصالحية', 'مخزن الدورة', 'مكتب الغدير', 'شركة التاجي',
                      'مكتب الشعب', 'شركة الكاظمية']
RET_SUPPLIER_NAMES = ['شركة أنكر العراق', 'وكيل بيسوس', 'مكتب الإكسسوارات الذهبية', 'شركة الهلال للإكسسوارات',
                      'مخزن الشورجة للإكسسوارات', 'وكيل سامسونج الرسمي', 'شركة آي ستور', 'مكتب الكفرات',
                      'شركة أوريمو بغداد', 'مخزن جميلة', 'Shenzhen Accessories Co', 'شركة الماسة', 'مكتب التقنية',
                      'شركة المحيط', 'مخزن أبو زهراء', 'وكيل شاومي', 'شركة سمارت لاين', 'مكتب الأضواء',
                      'شركة الجسر', 'مخزن الرصافة', 'شركة ضوء القمر', 'مكتب الزعيم', 'شركة الأفق', 'مكتب الريم',
                      'شركة الحياة']

EXPENSE_CATEGORIES = ['إيجار', 'رواتب', 'اشتراك مولدة', 'كهرباء وطنية', 'إنترنت', 'ماء', 'صيانة المحل',
                      'أدوات وعدد', 'نقل وتوصيل', 'ضيافة', 'إعلانات', 'قرطاسية', 'ضرائب ورسوم', 'متفرقات']
ONE_OFF_EXPENSES = {
    'صيانة المحل': (['تصليح مكيف', 'تبديل إنارة', 'صبغ المحل', 'تصليح باب', 'تبديل قفل', 'تصليح ثلاجة'], 10000, 250000),
    'أدوات وعدد': (['كاوية لحام', 'مجهر', 'جهاز هوت اير', 'مفكات', 'جهاز فصل شاشات', 'باور سبلاي', 'ملاقط',
                    'حصيرة حرارية', 'جهاز بروگرام', 'بوكس سوفت'], 5000, 450000),
    'نقل وتوصيل': (['أجرة توصيل', 'تكسي', 'شحن بضاعة', 'أجرة مندوب'], 2000, 40000),
    'ضيافة': (['شاي وقهوة', 'ماء شرب', 'غداء العمال', 'عصائر', 'سكر وشاي'], 2000, 35000),
    'إعلانات': (['إعلان فيسبوك', 'إعلان انستغرام', 'طباعة بوسترات', 'لافتة', 'كروت شخصية'], 10000, 300000),
    'قرطاسية': (['ورق طابعة حرارية', 'أقلام', 'دفاتر وصولات', 'لاصق ملصقات', 'حبر'], 2000, 30000),
    'ضرائب ورسوم': (['رسوم البلدية', 'ضريبة الدخل', 'تجديد إجازة المحل', 'غرامة'], 25000, 500000),
    'متفرقات': (['تنظيف', 'تبرع', 'هدية زبون', 'أكياس', 'مستلزمات نظافة', 'بطاقات رصيد'], 1000, 60000),
    'كهرباء وطنية': (['فاتورة كهرباء'], 20000, 150000),
    'ماء': (['فاتورة ماء'], 5000, 25000),
}

COUPON_TITLES = ['خصم العيد', 'خصم رمضان', 'خصم الزبون الدائم', 'خصم الافتتاح', 'عرض الجمعة', 'خصم الطلاب',
                 'هدية التقييم', 'خصم الصيانة', 'عرض الإكسسوارات', 'خصم الجمعة البيضاء']
RAFFLE_PRIZES = ['سماعة AirPods Pro 2', 'شاحن Anker 20W', 'هاتف Redmi Note 13', 'باور بانك Baseus 20000mAh',
                 'ساعة Redmi Watch 3', 'سبيكر JBL Go 3', 'صيانة مجانية', 'كفر وواقي مجاناً', 'iPhone 15',
                 'قسيمة 50,000 دينار']


# ----------------------------------------------------------------------------- schema
def load_schema(path):
    with open(path, encoding='utf-8') as f:
        s = json.load(f)
    return s['tables'], s['indexes']


def create_statements(tables, indexes):
    """The store's create steps, in order."""
    dir_tables = ('supplier_directory', 'category_directory')
    first_group = []
    last_group = []
    seen_dir = False
    for t in tables:
        if t in dir_tables:
            seen_dir = True
            continue
        (last_group if seen_dir else first_group).append(t)

    def ct(t, if_not_exists=False):
        cols = ', '.join('%s %s' % (c, d) for c, d in tables[t])
        return 'CREATE TABLE %s%s (%s)' % ('IF NOT EXISTS ' if if_not_exists else '', t, cols)

    def ci(name, if_not_exists=False):
        tbl, cols, uniq, raw = indexes[name]
        return 'CREATE %sINDEX %s%s ON %s (%s)' % ('UNIQUE ' if uniq else '', 'IF NOT EXISTS ' if if_not_exists else '',
                                                   name, tbl, raw.replace('`', ''))

    out = [ct(t) for t in first_group]
    for t in dir_tables:
        out.append(ct(t, True))
        out += [ci(n, True) for n, v in indexes.items() if v[0] == t]
    out += [ct(t) for t in last_group]
    out += [ci(n) for n, v in indexes.items() if v[0] not in dir_tables]
    return out


# ----------------------------------------------------------------------------- generation
def generate(scale):
    def n(base, minimum=1):
        return max(minimum, int(round(base * scale)))

    N = dict(customers=n(20000, 20), devices=n(100000, 50), items=n(10000, 30), purchases=n(60000, 30),
             inv_sales=n(80000, 30), inv_returns=n(1200, 3), damages=n(1500, 3), assemblies=n(300, 3),
             products=n(3000, 30), assembled_products=n(60, 3), retail_sales=n(200000, 50), retail_returns=n(2000, 3),
             retail_purchases=n(12000, 20), plans=n(3000, 5), debts=n(500, 3), debt_payments=n(1500, 5),
             expenses=n(2000, 10), coupons=n(200, 3), raffles=n(20, 2), locations=n(40, 4))
    T = {}  # table -> list of row dicts (sorted by insertion time, with 'id')
    phones_used = set()
    ticket_ids = Unique8()
    receipts = Unique8()

    # ---------------------------------------------------------------- customers
    customers = []
    ntrade = max(1, N['customers'] // 100)
    for i in range(N['customers']):
        trade = i < ntrade
        c = {'name': shop_name() if trade else person_name(), 'phone': iq_phone(phones_used), 'trade': trade,
             'first': None}
        # repair visits: shops bring many devices, most people one to a few
        c['w'] = R.uniform(25, 70) if trade else min(12.0, R.paretovariate(2.2))
        c['rw'] = R.uniform(3, 10) if trade else min(10.0, R.paretovariate(1.8))
        customers.append(c)
    R.shuffle(customers)
    retail_only = set(range(int(len(customers) * 0.85), len(customers)))
    ticket_cust_idx = [i for i in range(len(customers)) if i not in retail_only]
    cust_pick = Picker(ticket_cust_idx, [customers[i]['w'] for i in ticket_cust_idx])
    retail_cust_pick = Picker(list(range(len(customers))), [c['rw'] for c in customers])
    trade_customers = [c for c in customers if c['trade']]

    def see(c, t):
        if c['first'] is None or t < c['first']:
            c['first'] = t

    # ---------------------------------------------------------------- locations, suppliers, categories
    locs = []
    loc_times = times_sorted(N['locations'], T0, T0 + 30 * DAY)
    for k, t in enumerate(loc_times):
        if k < N['locations'] - 4 or k < 4:
            shelf = 'ABCDEFGH'[k // 5 % 8] + str(k % 5 + 1)
            name, code, desc = 'رف ' + shelf, shelf, R.choice(['', '', 'قرب الكاونتر', 'الغرفة الخلفية', 'واجهة المحل'])
        else:
            name, code, desc = 'درج ' + str(k), 'D' + str(k), 'أدراج الفنيين'
        upd = t if R.random() < 0.6 else t_between(t, NOW)
        locs.append({'name': name, 'code': code, 'description': desc, 'isActive': 0 if R.random() < 0.08 else 1,
                     'createdAt': t, 'updatedAt': upd})
    for i, l in enumerate(locs):
        l['id'] = i + 1
    T['product_locations'] = locs
    active_loc_ids = [l['id'] for l in locs if l['isActive'] == 1] or [locs[0]['id']]

    def supplier_list(names):
        out = []
        for nm in names:
            if 'Guangzhou' in nm or 'Shenzhen' in nm:
                ph = '+861' + '%010d' % R.randrange(10 ** 10)
            elif 'Istanbul' in nm:
                ph = '+905' + '%09d' % R.randrange(10 ** 9)
            else:
                ph = iq_phone(phones_used)
            out.append((nm, ph))
        return out

    inv_suppliers = supplier_list(INV_SUPPLIER_NAMES[:max(5, int(round(len(INV_SUPPLIER_NAMES) * min(1, scale * 3))))])
    ret_suppliers = supplier_list(RET_SUPPLIER_NAMES[:max(4, int(round(len(RET_SUPPLIER_NAMES) * min(1, scale * 3))))])
    inv_sup_pick = Picker(inv_suppliers, [1.0 / (k + 1) ** 0.7 for k in range(len(inv_suppliers))])
    ret_sup_pick = Picker(ret_suppliers, [1.0 / (k + 1) ** 0.7 for k in range(len(ret_suppliers))])

    # ---------------------------------------------------------------- inventory items
    combos = []  # (name, category, part key, model idx, cost, demand)
    for pk, (pname, cat, variants, costs, demand) in PARTS.items():
        for mi, m in enumerate(MODELS):
            for vname, vm in variants:
                combos.append(('%s %s %s' % (pname, model_label(mi), vname), cat, pk, mi, costs[m[2] - 1] * vm,
                               demand * m[3]))
    for nm, cat, cost in CONSUMABLES:
        combos.append((nm, cat, None, None, float(cost), 4.0))
    k = N['items']
    chosen = weighted_sample(combos, [c[5] for c in combos], min(k, len(combos)))
    dup = 2
    while len(chosen) < k:  # only at scales above ~1: same part from another batch
        extra = weighted_sample(combos, [c[5] for c in combos], min(k - len(chosen), len(combos)))
        chosen += [(c[0] + ' - دفعة %d' % dup,) + tuple(c[1:]) for c in extra]
        dup += 1
    items = []
    used_codes = set()
    seq10 = 0
    for c in chosen:
        nm, cat, pk, mi, cost, demand = c
        lo = T0 if mi is None else max(T0, MODEL_RELEASE[mi])
        if lo == T0 and R.random() < 0.45:
            t = t_between(T0, T0 + 20 * DAY)  # the initial stock-taking
        else:
            t = lo + int(R.expovariate(1.0 / (120 * DAY)))
            if t > NOW:
                t = t_between(lo, NOW)
        sup = inv_sup_pick.pick()
        items.append({'name': nm, 'sku': None, 'category': cat,
                      'locationId': R.choice(active_loc_ids) if R.random() < 0.8 else None,
                      'supplierName': sup[0], 'supplierPhone': sup[1], 'quantity': 0,
                      'minQuantity': R.choice([0, 1, 1, 2, 2, 3, 5]), 'unitCost': iqd(cost * R.uniform(0.85, 1.2)),
                      'note': R.choice(['', '', '', '', '', '', 'الأكثر طلباً', 'جودة ممتازة', 'يطلب من المورد مسبقاً']),
                      'createdAt': t, 'updatedAt': t,
                      '_pk': pk, '_mi': mi, '_demand': demand, '_out': 0, '_ret': 0, '_last': t})
    items.sort(key=lambda x: x['createdAt'])
    for i, it in enumerate(items):
        it['id'] = i + 1
        if R.random() < 0.7:
            seq10 += 1
            it['sku'] = '10%010d' % seq10
        else:
            while True:
                s = '%08d' % R.randrange(10_000_000, 100_000_000)
                if s not in used_codes:
                    break
            it['sku'] = s
        used_codes.add(it['sku'])
    items_by_pm = {}
    items_by_pk = {}
    for it in items:
        items_by_pm.setdefault((it['_pk'], it['_mi']), []).append(it)
        items_by_pk.setdefault(it['_pk'], []).append(it)
    item_pick = Picker(items, [it['_demand'] for it in items])

    def item_at(t, picker=item_pick):
        for _ in range(12):
            it = picker.pick()
            if it['createdAt'] <= t:
                return it
        return items[0]

    # ---------------------------------------------------------------- retail products
    cat_list = retail_catalogue()
    pk_ = N['products'] - N['assembled_products']
    chosen = weighted_sample(cat_list, [c[4] for c in cat_list], min(pk_, len(cat_list)))
    dup = 2
    while len(chosen) < pk_:
        extra = weighted_sample(cat_list, [c[4] for c in cat_list], min(pk_ - len(chosen), len(cat_list)))
        chosen += [(c[0] + ' - موديل %d' % dup,) + tuple(c[1:]) for c in extra]
        dup += 1
    products = []
    for nm, cat, cost, margin, pop in chosen:
        t = t_between(T0, T0 + 25 * DAY) if R.random() < 0.4 else t_between(T0, NOW)
        cost = iqd(cost * R.uniform(0.9, 1.1))
        products.append({'name': nm, 'sku': None, 'category': cat,
                         'locationId': R.choice(active_loc_ids) if R.random() < 0.75 else None,
                         'quantity': 0, 'minQuantity': R.choice([0, 1, 2, 2, 3, 5, 10]),
                         'costPrice': cost, 'sellPrice': iqd(cost * margin, 250 if cost < 50000 else 1000),
                         'note': R.choice([''] * 8 + ['عرض خاص', 'الأكثر مبيعاً']),
                         'createdAt': t, 'updatedAt': t, '_pop': pop, '_assembled': None, '_in': 0, '_out': 0,
                         '_last': t})
    # products made by assemblies (refurbished phones, screens with frame)
    asm_models = sorted(range(len(MODELS)), key=lambda i: -MODELS[i][3])[:max(3, N['assembled_products'])]
    for j in range(N['assembled_products']):
        mi = asm_models[j // 2 % len(asm_models)]
        kind = 'phone' if j % 2 == 0 else 'screen'
        t = max(T0, MODEL_RELEASE[mi]) + int(R.expovariate(1.0 / (150 * DAY)))
        if t > NOW - 20 * DAY:
            t = t_between(T0, NOW - 20 * DAY)
        nm = ('هاتف مجدد %s' if kind == 'phone' else 'شاشة مع هيكل %s') % model_label(mi)
        products.append({'name': nm + ('' if j < 2 * len(asm_models) else ' %d' % (j // (2 * len(asm_models)) + 1)),
                         'sku': None, 'category': 'منتجات مجمعة', 'locationId': R.choice(active_loc_ids),
                         'quantity': 0, 'minQuantity': 0, 'costPrice': 0.0, 'sellPrice': 0.0, 'note': 'منتج من التجميع',
                         'createdAt': t, 'updatedAt': t, '_pop': 0.3, '_assembled': (kind, mi), '_in': 0, '_out': 0,
                         '_last': t})
    products.sort(key=lambda x: x['createdAt'])
    seq20 = 0
    for i, p in enumerate(products):
        p['id'] = i + 1
        if R.random() < 0.6 or p['_assembled']:
            seq20 += 1
            p['sku'] = '20%010d' % seq20
        else:
            while True:
                s = R.choice(['6', '69', '88', '49', '62']) + ''.join(str(R.randrange(10)) for _ in range(11))
                s = s[:12]
                s += str((10 - sum(int(d) * (3 if q % 2 else 1) for q, d in enumerate(s)) % 10) % 10)  # EAN-13
                if s not in used_codes:
                    break
            p['sku'] = s
        used_codes.add(p['sku'])
    sellable = [p for p in products if not p['_assembled']]
    prod_pick = Picker(sellable, [p['_pop'] for p in sellable])

    # ---------------------------------------------------------------- tickets
    devices = []
    dev_times = times_sorted(N['devices'])
    # every ticket customer gets at least one ticket: hand them out at random positions first
    forced = ticket_cust_idx[:]
    R.shuffle(forced)
    forced_at = dict(zip(R.sample(range(N['devices']), min(len(forced), N['devices'])), forced))
    for di, t in enumerate(dev_times):
        c = customers[forced_at[di] if di in forced_at else cust_pick.pick()]
        see(c, t)
        mi = model_at(t)
        tier = MODELS[mi][2]
        issue, _, pk, price_rng = ISSUE_PICK.pick()
        part_name, part_cost, from_inv, item = '', None, 0, None
        if pk:
            cands = items_by_pm.get((pk, mi))
            if cands and R.random() < 0.45:
                it = R.choice(cands)
                if it['createdAt'] <= t:
                    item = it
            if item:
                from_inv, part_name, part_cost = 1, item['name'], item['unitCost']
            else:
                pname, _, variants, costs, _ = PARTS[pk]
                vname, vm = R.choice(variants)
                if R.random() < 0.85:
                    part_name = '%s %s' % (pname, vname.split(' ')[0]) if R.random() < 0.5 else pname
                if R.random() < 0.7:
                    part_cost = iqd(costs[tier - 1] * vm * R.uniform(0.85, 1.2))
            base = (part_cost if part_cost else PARTS[pk][3][tier - 1]) * R.uniform(1.4, 2.2) + R.choice(
                [5000, 5000, 10000, 10000, 15000])
            est = iqd(base, 1000)
        else:
            lo, hi = price_rng
            est = iqd(R.uniform(lo, hi) * (1.0, 1.3, 1.8)[tier - 1], 1000)
        age = (NOW - t) / DAY
        u = R.random()
        if age > 14:
            status = 3 if u < 0.86 else 4 if u < 0.95 else 2 if u < 0.99 else 1 if u < 0.997 else 0
        elif age > 3:
            status = 3 if u < 0.6 else 4 if u < 0.68 else 2 if u < 0.86 else 1 if u < 0.96 else 0
        else:
            status = 0 if u < 0.3 else 1 if u < 0.65 else 2 if u < 0.85 else 3 if u < 0.97 else 4
        # repair progress times
        # repair progress: a ticket whose next step would fall after "now" has not reached it yet
        work = int(R.choice([1, 2, 3, 4, 6, 24, 24, 48, 72, 120]) * HOUR * R.uniform(0.5, 1.5))
        ready_at = t + work if status in (2, 3, 4) else None
        if ready_at is not None and ready_at > NOW:
            status, ready_at = 1, None
        deliv = None
        if status == 3:
            deliv = ready_at + int(R.choice([0, 0, 1, 2, 5, 24, 48, 96, 240]) * HOUR * R.uniform(0.5, 1.5))
            if deliv > NOW:
                status, deliv = 2, None
        if status == 1:
            stat_t = t + R.randrange(10 * MIN, 3 * HOUR)
            if stat_t > NOW:
                stat_t = t
        else:
            stat_t = deliv or ready_at or t
        u = R.random()
        if status == 4:
            paid = 0.0 if u < 0.85 else iqd(est * 0.2, 1000)
        else:
            paid = 0.0 if u < 0.5 else (iqd(est * R.uniform(0.2, 0.6), 1000) if u < 0.88 else est)
        if paid > est:
            paid = est
        tech = R.random() < 0.35
        th = TECHNICIANS[R.randrange(len(TECHNICIANS))] if tech else ('', '')
        locked = R.random() < 0.45
        ltype = (1 if R.random() < 0.45 else 2) if locked else None
        if ltype == 1:
            code = '-'.join(str(x) for x in R.sample(range(1, 10), R.randint(4, 7)))
        elif ltype == 2:
            code = R.choice(['%04d' % R.randrange(10000), '%06d' % R.randrange(10 ** 6), '1234', '0000', '123456'])
        else:
            code = ''
        tid = ticket_ids.draw()
        imgs = []
        if R.random() < 0.18:
            imgs = ['C:\\Users\\Workshop\\AppData\\Roaming\\Korvanta\\images\\%s_%d_%d.jpg' % (tid, q + 1, t + q * 917)
                    for q in range(R.randint(1, 4))]
        att = R.sample(ATTACH, R.randint(1, 3)) if R.random() < 0.3 else []
        warr = None
        wnote = ''
        if status == 3 and pk and R.random() < 0.6:
            warr = deliv + R.choice([7, 30, 30, 60, 90, 180]) * DAY
            wnote = R.choice(WARRANTY_NOTES)
        d = {'ticketId': tid, 'customerName': c['name'], 'customerPhone': c['phone'], 'deviceModel': model_typed(mi),
             'issue': issue if R.random() < 0.85 else issue + ' + ' + ISSUE_PICK.pick()[0], 'partName': part_name,
             'partFromInventory': from_inv, 'status': status, 'estimatedCost': est, 'paid': paid,
             'partCost': part_cost, 'createdAt': t, 'updatedAt': stat_t,
             'note': R.choice(TICKET_NOTES) if R.random() < 0.3 else '',
             'expectedDeliveryAt': (t + R.choice([2, 4, 24, 24, 48, 72]) * HOUR) // HOUR * HOUR if R.random() < 0.55 else None,
             'imagePaths': json.dumps(imgs, ensure_ascii=False), 'hasAttachments': 1 if att else 0,
             'attachments': json.dumps(att, ensure_ascii=False), 'warrantyUntilAt': warr, 'warrantyNote': wnote,
             'technicianName': th[0], 'technicianPhone': th[1],
             'technicianScheduledAt': (t + R.choice([1, 2, 3, 24, 48]) * HOUR) if tech and R.random() < 0.4 else None,
             'technicianDurationMin': R.choice([30, 45, 60, 90, 120]) if tech and R.random() < 0.5 else None,
             'technicianNote': R.choice(['', '', 'يحتاج فتح دقيق', 'انتبه للبصمة', 'فحص البورد']) if tech else '',
             'intakePowerState': 1 if R.random() < 0.6 else (0 if R.random() < 0.6 else None),
             'hasDeviceLock': 1 if locked else 0, 'deviceLockType': ltype, 'deviceLockCode': code,
             '_c': c, '_deliv': deliv, '_ready': ready_at, '_item': item}
        if item:
            item['_out'] += 1
            item['_last'] = max(item['_last'], t)
        devices.append(d)
    for i, d in enumerate(devices):
        d['id'] = i + 1
    T['devices'] = devices

    # ---------------------------------------------------------------- ticket payments
    pays = []
    PAYK = Picker([1, 2, 3, 4, 5], [33, 35, 21, 8, 3])
    receipt_queue = {}
    for d in devices:
        rem = d['estimatedCost'] - d['paid']
        if rem <= 0:
            continue
        st = d['status']
        t = d['createdAt']
        if st == 3:
            if d['_c']['trade'] and R.random() < 0.75:
                receipt_queue.setdefault(d['_c']['phone'], []).append(d)
                continue
            k = PAYK.pick()
            total = rem if R.random() > 0.07 else iqd(rem * R.uniform(0.3, 0.8), 1000)
            if total > rem:
                total = rem
            amounts = split_money(total, k)
            tt = d['_deliv']
            if len(amounts) >= 3 and d['_deliv'] - t > HOUR:
                ts = [t + R.randrange(d['_deliv'] - t)]  # a payment while the repair ran
                ts.append(d['_deliv'])
            else:
                ts = [tt]
            while len(ts) < len(amounts):
                nt = later(ts[-1], 1 * DAY, 40 * DAY)
                if nt is None:
                    break
                ts.append(t_between(nt, min(NOW, nt + DAY)))
            for a, pt in zip(amounts, ts):
                pays.append({'deviceId': d['id'], 'amount': a, 'createdAt': pt, 'receiptNo': '',
                             'distributionMethod': '', '_d': d})
        elif st in (0, 1, 2):
            if R.random() < (0.25 if st == 2 else 0.12 if st == 1 else 0.03):
                hi = d['_ready'] or min(NOW, t + 3 * DAY)
                pt = t + R.randrange(max(1, hi - t)) if hi > t else t
                pays.append({'deviceId': d['id'], 'amount': iqd(rem * R.uniform(0.2, 0.7), 1000) if rem > 1000 else rem,
                             'createdAt': pt, 'receiptNo': '', 'distributionMethod': '', '_d': d})
        elif st == 4 and R.random() < 0.1:
            fee = min(rem, R.choice([5000.0, 5000.0, 10000.0]))
            pays.append({'deviceId': d['id'], 'amount': fee, 'createdAt': d['_ready'], 'receiptNo': '',
                         'distributionMethod': '', '_d': d})
    # collection receipts of shops: several delivered tickets settled at once
    for phone, ds in receipt_queue.items():
        ds.sort(key=lambda x: x['_deliv'])
        i = 0
        while i < len(ds):
            batch = ds[i:i + R.randint(2, 8)]
            i += len(batch)
            last = max(x['_deliv'] for x in batch)
            rt = later(last, 0, 12 * DAY)
            if rt is None or (i >= len(ds) and R.random() < 0.3):
                continue  # still owed
            rt = t_between(rt, min(NOW, rt + DAY))
            rno = receipts.draw()
            method = 'equal' if R.random() < 0.55 else 'manual'
            rems = [x['estimatedCost'] - x['paid'] for x in batch]
            if method == 'equal':
                share = float(int(min(rems) // 250) * 250) or min(rems)
                amts = [share] * len(batch)
            else:
                amts = [r if R.random() < 0.85 else iqd(r * R.uniform(0.4, 0.9), 1000) for r in rems]
                amts = [min(a, r) for a, r in zip(amts, rems)]
            for x, a in zip(batch, amts):
                pays.append({'deviceId': x['id'], 'amount': a, 'createdAt': rt, 'receiptNo': rno,
                             'distributionMethod': method, '_d': x})
    pays.sort(key=lambda p: p['createdAt'])
    for i, p in enumerate(pays):
        p['id'] = i + 1
        d = p['_d']
        d.setdefault('_paid_more', 0.0)
        d['_paid_more'] += p['amount']
        if p['createdAt'] > d['updatedAt']:
            d['updatedAt'] = p['createdAt']
    T['device_payments'] = pays
    for d in devices:
        assert d['paid'] + d.get('_paid_more', 0.0) <= d['estimatedCost'] + 0.001, d

    # ---------------------------------------------------------------- spare-part counter sales
    buyers = [(c['name'], c['phone']) for c in trade_customers] + list(TECHNICIANS)
    buyer_pick = Picker(buyers, [3.0] * len(trade_customers) + [6.0] * len(TECHNICIANS))
    inv_sales = []
    QTY_INV = Picker([1, 2, 3, 4, 5, 10], [70, 16, 7, 3, 3, 1])
    for t in times_sorted(N['inv_sales']):
        it = item_at(t)
        q = QTY_INV.pick()
        u = R.random()
        if u < 0.55:
            bn, bp = buyer_pick.pick()
        elif u < 0.72:
            bn, bp = person_name(), ''
        else:
            bn, bp = '', ''
        sell = iqd(it['unitCost'] * R.uniform(1.15, 1.6))
        tc = r2(it['unitCost'] * q)
        ta = r2(sell * q)
        v = R.random()
        paid = ta if (v < 0.9 or not bn) else (min(ta, r2(iqd(ta * R.uniform(0.2, 0.8)))) if v < 0.97 else 0.0)
        inv_sales.append({'receiptNo': receipts.draw(), 'itemId': it['id'], 'itemName': it['name'],
                          'buyerName': bn, 'buyerPhone': bp,
                          'invoiceNo': ('INV-%d' % R.randrange(1000, 99999)) if R.random() < 0.15 else '',
                          'quantity': q, 'unitCost': it['unitCost'], 'sellUnitPrice': sell, 'totalCost': tc,
                          'totalAmount': ta, 'paidAmount': paid, 'profit': r2(ta - tc),
                          'note': R.choice([''] * 12 + ['بيع لفني', 'سعر خاص', 'دفع لاحقاً']), 'soldAt': t,
                          'createdAt': t, '_it': it})
        it['_out'] += q
        it['_last'] = max(it['_last'], t)
    for i, s in enumerate(inv_sales):
        s['id'] = i + 1
    T['inventory_sales'] = inv_sales
    phone_to_customer = {c['phone']: c for c in customers}
    for s in inv_sales:
        if s['buyerPhone'] in phone_to_customer:
            see(phone_to_customer[s['buyerPhone']], s['soldAt'])

    rets = []
    for s in R.sample(inv_sales, min(N['inv_returns'], len(inv_sales))):
        rt = later(s['soldAt'], 10 * MIN, 14 * DAY)
        if rt is None:
            continue
        q = R.randint(1, s['quantity'])
        refund = r2(q * s['sellUnitPrice'])
        owed = max(0.0, s['totalAmount'] - s['paidAmount'])
        debt = r2(min(refund, owed))
        cost = r2(q * s['unitCost'])
        rets.append({'saleId': s['id'], 'receiptNo': s['receiptNo'], 'itemId': s['itemId'], 'itemName': s['itemName'],
                     'quantity': q, 'unitCost': s['unitCost'], 'sellUnitPrice': s['sellUnitPrice'],
                     'refundAmount': refund, 'debtReductionAmount': debt, 'cashRefundAmount': r2(refund - debt),
                     'costAmount': cost, 'profitImpact': r2(refund - cost),
                     'note': R.choice(['', '', 'قطعة عاطلة', 'غير مطابقة', 'الزبون غير رأيه']), 'returnedAt': rt,
                     'createdAt': rt})
        it = s['_it']
        it['_ret'] += q
        it['_last'] = max(it['_last'], rt)
    rets.sort(key=lambda r: r['createdAt'])
    for i, r in enumerate(rets):
        r['id'] = i + 1
    T['inventory_sale_returns'] = rets

    # ---------------------------------------------------------------- damages
    dmg = []
    on_ticket = [d for d in devices if d['_item'] is not None]
    for j in range(N['damages']):
        if on_ticket and R.random() < 0.4:
            d = R.choice(on_ticket)
            it = d['_item']
            t = later(d['createdAt'], 5 * MIN, 6 * HOUR) or d['createdAt']
            dev_id, dev_tid = d['id'], d['ticketId']
            q = 1
        else:
            t = t_between(T0, NOW)
            it = item_at(t)
            dev_id, dev_tid = None, ''
            q = R.choice([1, 1, 1, 2, 3])
        res = 'return_to_supplier' if R.random() < 0.45 else 'workshop_loss'
        dmg.append({'itemId': it['id'], 'deviceId': dev_id, 'deviceTicketId': dev_tid, 'itemName': it['name'],
                    'supplierName': it['supplierName'], 'supplierPhone': it['supplierPhone'], 'quantity': q,
                    'unitCost': it['unitCost'], 'totalCost': r2(q * it['unitCost']), 'resolution': res,
                    'note': R.choice(['', 'انكسرت أثناء التركيب', 'عاطلة من المصدر', 'خلل بالصورة', 'لا تشحن',
                                      'تلف بالتخزين']),
                    'damagedAt': t, 'createdAt': t})
        it['_out'] += q
        it['_last'] = max(it['_last'], t)
    dmg.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(dmg):
        x['id'] = i + 1
    T['inventory_damages'] = dmg

    # ---------------------------------------------------------------- assemblies
    asms = []
    asm_products = [p for p in products if p['_assembled']]
    phone_parts = ['board', 'screen', 'battery', 'back_cover']
    screen_parts = ['screen', 'frame']
    for j in range(N['assemblies']):
        p = asm_products[j % len(asm_products)] if j < len(asm_products) else R.choice(asm_products)
        kind, mi = p['_assembled']
        t = t_between(p['createdAt'], NOW)
        qp = R.randint(1, 3) if kind == 'phone' else R.randint(1, 8)
        comps = []
        for pk in (phone_parts if kind == 'phone' else screen_parts):
            cands = [it for it in items_by_pm.get((pk, mi), []) if it['createdAt'] <= t]
            if not cands:
                cands = [it for it in items_by_pk.get(pk, []) if it['createdAt'] <= t] or [items[0]]
            it = R.choice(cands)
            tq = qp
            comps.append({'itemId': it['id'], 'itemName': it['name'], 'quantityPerUnit': 1, 'totalQuantity': tq,
                          'unitCost': it['unitCost'], 'lineCost': r2(tq * it['unitCost'])})
            it['_out'] += tq
            it['_last'] = max(it['_last'], t)
        extra = iqd(R.choice([5000, 10000, 15000]) if kind == 'phone' else R.choice([2000, 3000]))
        unit = r2(sum(c['unitCost'] for c in comps) + extra)
        sugg = iqd(unit * R.uniform(1.25, 1.5), 1000)
        asms.append({'finalItemId': p['id'], 'finalItemName': p['name'], 'finalItemSku': p['sku'],
                     'quantityProduced': qp, 'unitCost': unit, 'extraUnitCost': extra, 'suggestedSellPrice': sugg,
                     'componentsJson': json.dumps(comps, ensure_ascii=False, separators=(',', ':')),
                     'note': R.choice(['', '', 'تجميع بالورشة', 'فحص كامل بعد التجميع']), 'assembledAt': t,
                     'createdAt': t})
        p['_in'] += qp
        p['_last'] = max(p['_last'], t)
    asms.sort(key=lambda x: x['createdAt'])
    prod_by_id = {p['id']: p for p in products}
    for i, x in enumerate(asms):
        x['id'] = i + 1
        p = prod_by_id[x['finalItemId']]
        p['costPrice'], p['sellPrice'] = x['unitCost'], x['suggestedSellPrice']  # the latest assembly's prices
    asm_events = [(x['assembledAt'], x['finalItemId'], x['quantityProduced']) for x in asms]
    T['inventory_assemblies'] = asms

    # ---------------------------------------------------------------- spare-part purchases (cover all stock out)
    final_stock = {}
    tot = 0
    for it in items:
        u = R.random()
        f = 0 if u < 0.1 else (max(0, it['minQuantity'] - 1) if u < 0.2 else it['minQuantity'] + R.randint(0, 15))
        need = it['_out'] - it['_ret'] + f
        if need < 1:
            f += 1 - need
            need = 1
        final_stock[it['id']] = f
        it['_need'] = need
        tot += need
    purch = []
    for it in items:
        k = max(1, min(it['_need'], int(round(it['_need'] / tot * N['purchases']))))
        qs = split_int(it['_need'], k)
        ts = [min(NOW, it['createdAt'] + R.randrange(0, 2 * HOUR))] + [t_between(it['createdAt'], NOW)
                                                                        for _ in range(k - 1)]
        for q, t in zip(qs, sorted(ts)):
            sup = (it['supplierName'], it['supplierPhone']) if R.random() < 0.75 else inv_sup_pick.pick()
            pt = t if R.random() < 0.8 else max(it['createdAt'], t - R.randrange(0, 3 * DAY))
            purch.append({'itemId': it['id'], 'deviceId': None, 'deviceTicketId': '', 'itemName': it['name'],
                          'supplierName': sup[0], 'supplierPhone': sup[1],
                          'invoiceNo': ('%d' % R.randrange(10000, 999999)) if R.random() < 0.5 else '',
                          'quantity': q, 'unitCost': iqd(it['unitCost'] * R.uniform(0.9, 1.1)),
                          'note': R.choice([''] * 10 + ['دفعة جديدة', 'بالآجل', 'سعر جملة']),
                          'purchasedAt': pt, 'createdAt': t})
            it['_last'] = max(it['_last'], t)
        it['quantity'] = final_stock[it['id']]
        it['updatedAt'] = it['_last']
    purch.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(purch):
        x['id'] = i + 1
    T['inventory_purchases'] = purch
    T['inventory_items'] = items

    # ---------------------------------------------------------------- retail sales
    LINES = Picker([1, 2, 3, 4, 5, 6, 7, 8], [30, 28, 20, 11, 6, 3, 1.5, 0.5])
    QTY = Picker([1, 2, 3, 4, 5, 10], [80, 14, 3, 1.5, 1, 0.5])
    sales, sale_items = [], []
    forced_r = [i for i in retail_only]
    R.shuffle(forced_r)
    sale_times = times_sorted(N['retail_sales'])
    forced_r_at = dict(zip(R.sample(range(len(sale_times)), min(len(forced_r), len(sale_times))), forced_r))
    asm_avail = {}
    asm_pos = 0
    for si, t in enumerate(sale_times):
        sid = si + 1
        nl = LINES.pick()
        chosen_ids = set()
        lines = []
        while asm_pos < len(asm_events) and asm_events[asm_pos][0] <= t:
            asm_avail[asm_events[asm_pos][1]] = asm_avail.get(asm_events[asm_pos][1], 0) + asm_events[asm_pos][2]
            asm_pos += 1
        if asm_avail and R.random() < 0.006:
            pid = R.choice(sorted(asm_avail))
            p = prod_by_id[pid]
            asm_avail[pid] -= 1
            if asm_avail[pid] == 0:
                del asm_avail[pid]
            chosen_ids.add(pid)
            lines.append((p, 1, p['sellPrice'], p['costPrice']))
            nl -= 1
        for _ in range(nl):
            for _try in range(8):
                p = prod_pick.pick()
                if p['createdAt'] <= t and p['id'] not in chosen_ids:
                    break
            else:
                continue
            chosen_ids.add(p['id'])
            q = QTY.pick() if p['category'] not in ('هواتف', 'ساعات ذكية') else 1
            lt = r2(p['sellPrice'] * q)
            lc = r2(q * p['costPrice'])
            lines.append((p, q, lt, lc))
        if not lines:
            p = sellable[0]
            lines.append((p, 1, p['sellPrice'], p['costPrice']))
        sub = r2(sum(x[2] for x in lines))
        cost = r2(sum(x[3] for x in lines))
        disc = 0.0
        if R.random() < 0.12:
            disc = min(sub, iqd(sub * R.uniform(0.03, 0.12)))
        total = r2(max(0.0, sub - disc))
        if si in forced_r_at:
            c = customers[forced_r_at[si]]
        elif R.random() < 0.28:
            c = customers[retail_cust_pick.pick()]
        else:
            c = None
        paid = total
        if c is not None:
            see(c, t)
            if R.random() < 0.08:
                paid = r2(iqd(total * R.uniform(0.0, 0.8))) if total > 1000 else 0.0
                paid = min(paid, total)
        sales.append({'id': sid, 'receiptNo': receipts.draw(), 'customerName': c['name'] if c else '',
                      'customerPhone': c['phone'] if c else '', 'itemsCount': sum(x[1] for x in lines),
                      'subtotal': sub, 'discount': disc, 'total': total, 'paidAmount': paid, 'costTotal': cost,
                      'profit': r2(total - cost),
                      'note': R.choice([''] * 20 + ['هدية', 'زبون دائم', 'تبديل خلال أسبوع', 'خصم كوبون']),
                      'createdAt': t, '_lines': []})
        for p, q, lt, lc in lines:
            row = {'id': len(sale_items) + 1, 'saleId': sid, 'productId': p['id'], 'productName': p['name'],
                   'productSku': p['sku'], 'quantity': q, 'costPrice': p['costPrice'], 'sellPrice': p['sellPrice'],
                   'lineTotal': lt, 'lineCost': lc, 'lineProfit': r2(lt - lc), 'createdAt': t}
            sale_items.append(row)
            sales[-1]['_lines'].append(row)
            p['_out'] += q
            if t > p['_last']:
                p['_last'] = t
    T['retail_sales'] = sales
    T['retail_sale_items'] = sale_items

    rrets, rritems = [], []
    for s in sorted(R.sample(sales, min(N['retail_returns'], len(sales))), key=lambda x: x['createdAt']):
        rt = later(s['createdAt'], 10 * MIN, 7 * DAY)
        if rt is None:
            continue
        ratio = s['total'] / s['subtotal'] if s['subtotal'] > 0 else 1.0
        lines = R.sample(s['_lines'], min(len(s['_lines']), R.choice([1, 1, 1, 2])))
        rrets.append({'saleId': s['id'], 'receiptNo': s['receiptNo'], 'note': R.choice(['', '', 'عيب مصنعي',
                                                                                         'لا يناسب الجهاز', 'تبديل']),
                      'returnedAt': rt, 'createdAt': rt, '_lines': lines, '_sale': s})
    rrets.sort(key=lambda x: x['createdAt'])
    for i, r in enumerate(rrets):
        r['id'] = i + 1
        s = r['_sale']
        ratio = s['total'] / s['subtotal'] if s['subtotal'] > 0 else 1.0
        refund = cost = 0.0
        for ln in r['_lines']:
            q = R.randint(1, ln['quantity'])
            lr = r2(ln['sellPrice'] * q * ratio)
            lc = r2(ln['costPrice'] * q)
            rritems.append({'returnId': r['id'], 'saleId': s['id'], 'saleItemId': ln['id'], 'productId': ln['productId'],
                            'productName': ln['productName'], 'quantity': q, 'costPrice': ln['costPrice'],
                            'sellPrice': ln['sellPrice'], 'lineRefund': lr, 'lineCost': lc,
                            'lineProfitImpact': r2(lr - lc), 'createdAt': r['createdAt']})
            refund += lr
            cost += lc
            p = prod_by_id[ln['productId']]
            p['_out'] -= q
            p['_last'] = max(p['_last'], r['createdAt'])
        refund, cost = r2(refund), r2(cost)
        owed = max(0.0, s['total'] - s['paidAmount'])
        debt = r2(min(refund, owed))
        r.update({'refundAmount': refund, 'debtReductionAmount': debt, 'cashRefundAmount': r2(refund - debt),
                  'costAmount': cost, 'profitImpact': r2(refund - cost)})
    for i, x in enumerate(rritems):
        x['id'] = i + 1
    T['retail_sale_returns'] = rrets
    T['retail_sale_return_items'] = rritems

    # ---------------------------------------------------------------- retail supplier purchases
    rpurch = []
    tot = 0
    for p in products:
        if p['_assembled']:
            p['quantity'] = max(0, p['_in'] - p['_out'])  # made by assemblies, sold only while in stock
            p['_need'] = max(0, p['_out'] - p['_in'])
        else:
            u = R.random()
            f = 0 if u < 0.08 else (max(0, p['minQuantity'] - 1) if u < 0.18 else p['minQuantity'] + R.randint(0, 40))
            p['quantity'] = f
            p['_need'] = p['_out'] + f
        tot += p['_need']
    for p in products:
        need = p['_need']
        if need <= 0:
            p['updatedAt'] = p['_last']
            continue
        k = max(1, min(need, int(round(need / tot * N['retail_purchases']))))
        qs = split_int(need, k)
        ts = [min(NOW, p['createdAt'] + R.randrange(0, HOUR))] + [t_between(p['createdAt'], NOW) for _ in range(k - 1)]
        for q, t in zip(qs, sorted(ts)):
            sup = ret_sup_pick.pick()
            rpurch.append({'productId': p['id'], 'productName': p['name'], 'supplierName': sup[0],
                           'supplierPhone': sup[1],
                           'invoiceNo': ('F-%d' % R.randrange(100, 99999)) if R.random() < 0.45 else '',
                           'quantity': q, 'unitCost': iqd(p['costPrice'] * R.uniform(0.92, 1.08)) if p['costPrice'] else 0.0,
                           'note': R.choice([''] * 10 + ['بالآجل', 'عرض المورد']), 'purchasedAt': t, 'createdAt': t})
            p['_last'] = max(p['_last'], t)
        p['updatedAt'] = p['_last']
    rpurch.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(rpurch):
        x['id'] = i + 1
    T['retail_supplier_purchases'] = rpurch
    T['retail_products'] = products

    # ---------------------------------------------------------------- directories
    sdir = []
    for scope, sups in (('inventory', inv_suppliers), ('retail', ret_suppliers)):
        for nm, ph in sups:
            t = t_between(T0, T0 + 40 * DAY) if R.random() < 0.6 else t_between(T0, NOW)
            sdir.append({'scope': scope, 'name': nm, 'phone': ph, 'createdAt': t,
                         'updatedAt': t if R.random() < 0.5 else t_between(t, NOW)})
    sdir.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(sdir):
        x['id'] = i + 1
    T['supplier_directory'] = sdir
    cdir = []
    for scope, cats in (('inventory', sorted({it['category'] for it in items})),
                        ('retail', sorted({p['category'] for p in products}))):
        for nm in cats:
            t = t_between(T0, T0 + 20 * DAY)
            cdir.append({'scope': scope, 'name': nm, 'createdAt': t, 'updatedAt': t})
    cdir.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(cdir):
        x['id'] = i + 1
    T['category_directory'] = cdir

    # ---------------------------------------------------------------- expenses
    ecats = []
    for nm in EXPENSE_CATEGORIES:
        t = t_between(T0, T0 + 10 * DAY)
        ecats.append({'name': nm, 'note': '', 'createdAt': t, 'updatedAt': t})
    ecats.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(ecats):
        x['id'] = i + 1
    T['expense_categories'] = ecats
    ecat = {c['name']: c for c in ecats}
    exps = []

    def expense(cat, title, amount, unit, interval, first, active, created):
        upd = created if R.random() < 0.7 else t_between(created, NOW)
        exps.append({'categoryId': ecat[cat]['id'], 'categoryName': cat, 'title': title, 'amount': amount,
                     'note': R.choice(['', '', '', 'دفع نقداً', 'تحويل زين كاش']), 'recurrenceUnit': unit,
                     'recurrenceInterval': interval, 'firstDueAt': first, 'isActive': active, 'createdAt': created,
                     'updatedAt': upd})

    # recurring: rent and generator go up once a year (old row switched off, new row added)
    staff = [person_name() for _ in range(max(2, int(5 * min(1.0, scale * 3))))]
    for year in range(3):
        start = T0 + year * 365 * DAY
        active = 1 if year == 2 else 0
        expense('إيجار', 'إيجار المحل', float(1500000 + 250000 * year), 'month', 1, start + 9 * HOUR, active,
                start + 10 * HOUR)
        expense('اشتراك مولدة', 'اشتراك مولدة 10 أمبير', float(150000 + 25000 * year), 'month', 1,
                start + 2 * DAY + 11 * HOUR, active, start + 2 * DAY + 11 * HOUR)
        for s in staff:
            expense('رواتب', 'راتب ' + s, float(650000 + 100000 * year + 50000 * R.randrange(4)), 'month', 1,
                    start + 27 * DAY + 12 * HOUR, active, start + 27 * DAY + 12 * HOUR)
    expense('إنترنت', 'اشتراك إنترنت', 50000.0, 'month', 1, T0 + 5 * DAY + 12 * HOUR, 1, T0 + 5 * DAY + 12 * HOUR)
    expense('ضرائب ورسوم', 'رسوم البلدية السنوية', 250000.0, 'year', 1, T0 + 40 * DAY + 12 * HOUR, 1,
            T0 + 40 * DAY + 12 * HOUR)
    expense('متفرقات', 'اشتراك برنامج المحاسبة', 120000.0, 'year', 1, T0 + 3 * DAY + 12 * HOUR, 1,
            T0 + 3 * DAY + 12 * HOUR)
    expense('ماء', 'فاتورة ماء', 15000.0, 'month', 2, T0 + 20 * DAY + 12 * HOUR, 1, T0 + 20 * DAY + 12 * HOUR)
    one_cats = list(ONE_OFF_EXPENSES)
    one_pick = Picker(one_cats, [1.5, 1.2, 2.0, 3.0, 0.8, 1.0, 0.4, 2.0, 1.0, 0.5])
    for t in times_sorted(max(0, N['expenses'] - len(exps))):
        cat = one_pick.pick()
        titles, lo, hi = ONE_OFF_EXPENSES[cat]
        amt = iqd(math.exp(R.uniform(math.log(lo), math.log(hi))), 250 if hi < 100000 else 1000)
        expense(cat, R.choice(titles), amt, 'none', 1, t, 1 if R.random() < 0.97 else 0,
                t if R.random() < 0.8 else min(NOW, t + R.randrange(0, 2 * DAY)))
    exps.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(exps):
        x['id'] = i + 1
    T['expenses'] = exps

    # ---------------------------------------------------------------- external debts
    debts, dpays = [], []
    for t in times_sorted(N['debts']):
        u = R.random()
        if u < 0.5:
            nm, ph = person_name(), iq_phone(phones_used)
        elif u < 0.8:
            c = R.choice(trade_customers)
            nm, ph = c['name'], c['phone']
        else:
            nm, ph = person_name(), ''
        total = iqd(math.exp(R.uniform(math.log(25000), math.log(5000000))), 5000)
        debts.append({'creditorName': nm, 'creditorPhone': ph,
                      'title': R.choice(['سلفة', 'قرض', 'أمانة', 'دين بضاعة', 'سلفة راتب', 'مبلغ مستعجل',
                                         'باقي حساب']),
                      'totalAmount': total, 'note': R.choice(['', '', 'يسدد على دفعات', 'بدون وصل', 'وعد بالتسديد']),
                      'isActive': 1, 'createdAt': t, 'updatedAt': t})
    for i, x in enumerate(debts):
        x['id'] = i + 1
    per = N['debt_payments'] / max(1, len(debts))
    for x in debts:
        k = min(10, int(R.expovariate(1.0 / per)) if R.random() < 0.9 else 0)
        fully = R.random() < 0.4
        total = x['totalAmount'] if fully else iqd(x['totalAmount'] * R.uniform(0.1, 0.9), 1000)
        amts = split_money(total, k) if k else []
        t = x['createdAt']
        for a in amts:
            nt = later(t, DAY, 60 * DAY)
            if nt is None:
                break
            t = t_between(nt, min(NOW, nt + DAY))
            dpays.append({'externalDebtId': x['id'], 'amount': a,
                          'note': R.choice(['', '', 'نقداً', 'تحويل', 'دفعة']), 'createdAt': t})
            x['updatedAt'] = t
        paid = sum(a for a in amts)
        if fully and k and abs(paid - x['totalAmount']) < 0.01 and R.random() < 0.7:
            x['isActive'] = 0
    dpays.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(dpays):
        x['id'] = i + 1
    T['external_debts'] = debts
    T['external_debt_payments'] = dpays

    # ---------------------------------------------------------------- installments
    owed_tickets = [d for d in devices if d['status'] == 3 and
                    d['estimatedCost'] - d['paid'] - d.get('_paid_more', 0.0) >= 10000]
    pricey = [p for p in products if p['sellPrice'] >= 100000 and not p['_assembled']]
    plans, ipays = [], []
    used_tickets = set()
    for j in range(N['plans']):
        if R.random() < 0.55 and owed_tickets:
            d = R.choice(owed_tickets)
            if d['id'] in used_tickets:
                continue
            used_tickets.add(d['id'])
            t = later(d['_deliv'], 0, 3 * HOUR) or d['_deliv']
            base = r2(d['estimatedCost'] - d['paid'] - d.get('_paid_more', 0.0))
            src, sid, ref, title, cn, cp = 'device', d['id'], d['ticketId'], d['deviceModel'].strip() or d['ticketId'], \
                d['customerName'], d['customerPhone']
        else:
            p = R.choice(pricey) if pricey else products[0]
            t = t_between(p['createdAt'], NOW - 20 * DAY)
            c = customers[retail_cust_pick.pick()]
            see(c, t)
            q = 1 if R.random() < 0.9 else 2
            base = r2(p['sellPrice'] * q)
            src, sid, title, cn, cp = 'retail_product', p['id'], p['name'] + (' × 2' if q == 2 else ''), c['name'], \
                c['phone']
            ref = 'INS-%d' % t if R.random() < 0.6 else p['sku']
        months = R.choice([2, 3, 3, 4, 6, 6, 6, 8, 10, 12, 12])
        u = R.random()
        if u < 0.5:
            mode, rate, inc = 'duration', 0.0, 0.0
        elif u < 0.85:
            mode = 'percent'
            rate = float(R.choice([5, 10, 10, 15, 20, 25]))
            inc = r2(rate / 100 * base)
        else:
            mode = 'manual_per_amount'
            rate = 0.0
            inc = iqd(base * R.uniform(0.05, 0.2), 1000)
        total = r2(base + inc)
        monthly = r2(max(0.01, min(total, total / months)))
        first_due = add_months(t, 1)
        plans.append({'sourceType': src, 'sourceId': sid, 'referenceNo': ref, 'customerName': cn,
                      'customerPhone': cp, 'title': title, 'principalAmount': total, 'monthlyAmount': monthly,
                      'months': months, 'calculationMode': mode, 'ratePercent': rate, 'baseAmount': base,
                      'amountPerBase': inc, 'firstDueAtMs': first_due, 'createdAtMs': t, 'updatedAtMs': t,
                      'isActive': 1})
    plans.sort(key=lambda x: x['createdAtMs'])
    for i, x in enumerate(plans):
        x['id'] = i + 1
    for x in plans:
        due = [add_months(x['createdAtMs'], m + 1) for m in range(x['months'])]
        due = [dd for dd in due if dd <= NOW]
        u = R.random()
        npay = len(due) if u < 0.65 else (R.randint(0, len(due)) if u < 0.92 else 0)
        cancel = R.random() < 0.08
        if cancel and len(due) > 0:
            npay = min(npay, R.randint(0, len(due)))
        left = x['principalAmount']
        for m in range(npay):
            pt = due[m] + R.randrange(-3 * DAY, 6 * DAY)
            pt = max(x['createdAtMs'] + HOUR, min(NOW, pt))
            a = x['monthlyAmount'] if m < x['months'] - 1 else r2(left)
            a = min(a, r2(left))
            if a <= 0:
                break
            left = r2(left - a)
            ipays.append({'planId': x['id'], 'amount': a, 'createdAtMs': pt, 'note': R.choice(['', '', '', 'نقداً']),
                          'receiptNo': receipts.draw() if R.random() < 0.85 else ''})
        if cancel:
            ct = t_between(x['createdAtMs'] + DAY, NOW)
            x['isActive'] = 0
            x['updatedAtMs'] = ct
    ipays.sort(key=lambda x: x['createdAtMs'])
    for i, x in enumerate(ipays):
        x['id'] = i + 1
    T['installment_plans'] = plans
    T['installment_payments'] = ipays

    # ---------------------------------------------------------------- coupons
    coupons = []
    codes = set()
    for t in times_sorted(N['coupons']):
        while True:
            code = R.choice(['EID', 'RAMADAN', 'VIP', 'NEW', 'FIX', 'SALE', 'KOR', 'GIFT']) + \
                ''.join(R.choice('ABCDEFGHJKLMNPQRSTUVWXYZ23456789') for _ in range(R.randint(3, 5)))
            if code not in codes:
                codes.add(code)
                break
        personal = R.random() < 0.4
        c = customers[retail_cust_pick.pick()] if personal else None
        if c:
            see(c, t)
        dtype = 'percent' if R.random() < 0.4 else 'fixed'
        val = float(R.choice([5, 10, 10, 15, 20])) if dtype == 'percent' else float(R.choice([2000, 5000, 5000, 10000,
                                                                                              15000, 25000]))
        start = t if R.random() < 0.7 else t + R.randrange(0, 5 * DAY)
        exp = start + R.choice([7, 14, 30, 30, 60, 90]) * DAY + 23 * HOUR
        limit = 1 if personal else R.choice([1, 10, 20, 50, 100])
        used = R.randint(0, limit) if start < NOW else 0
        upd = t if used == 0 else t_between(start, min(NOW, exp))
        coupons.append({'code': code, 'title': R.choice(COUPON_TITLES) if R.random() < 0.85 else '',
                        'customerName': c['name'] if c else '', 'customerPhone': c['phone'] if c else '',
                        'target': R.choice(['both', 'both', 'maintenance', 'purchases']), 'discountType': dtype,
                        'discountValue': val, 'minAmount': float(R.choice([0, 0, 10000, 25000, 50000])),
                        'startsAt': start, 'expiresAt': exp, 'usageLimit': limit, 'usedCount': used,
                        'isActive': 0 if R.random() < 0.1 else 1,
                        'note': R.choice(['', '', 'للزبائن الدائمين', 'منشور على فيسبوك']), 'createdAt': t,
                        'updatedAt': upd})
    for i, x in enumerate(coupons):
        x['id'] = i + 1
    T['discount_coupons'] = coupons

    # ---------------------------------------------------------------- raffles
    raffles = []
    dev_ct = [d['createdAt'] for d in devices]
    sale_ct = [s['createdAt'] for s in sales]
    span = (NOW - T0) // N['raffles']
    for j in range(N['raffles']):
        start = T0 + j * span + R.randrange(0, max(1, span // 3))
        start = start // DAY * DAY + 9 * HOUR - LOCAL_OFFSET + DAY
        end = start + R.choice([14, 30, 30, 45]) * DAY - 1
        created = max(T0, start - R.randrange(HOUR, 5 * DAY))
        inc_m = 1 if R.random() < 0.8 else 0
        inc_p = 1 if (R.random() < 0.6 or not inc_m) else 0
        mcrit = 'visits' if R.random() < 0.7 else 'amount'
        pcrit = 'visits' if R.random() < 0.6 else 'amount'
        mvt, mat_ = R.choice([1, 2, 3]), float(R.choice([25000, 50000, 100000]))
        pvt, pat = R.choice([1, 2, 3, 5]), float(R.choice([10000, 25000, 50000]))
        wc = R.choice([1, 1, 2, 3, 5])
        winners, drawn = [], None
        if end < NOW and R.random() < 0.9:
            drawn = min(NOW, end + R.randrange(HOUR, 3 * DAY))
            stats = {}
            for d in devices[bisect.bisect_left(dev_ct, start):bisect.bisect_right(dev_ct, end)]:
                s = stats.setdefault(d['customerPhone'], [d['customerName'], 0, 0.0, 0, 0.0])
                s[1] += 1
                s[2] += d['estimatedCost']
            for s_ in sales[bisect.bisect_left(sale_ct, start):bisect.bisect_right(sale_ct, end)]:
                if s_['customerPhone']:
                    s = stats.setdefault(s_['customerPhone'], [s_['customerName'], 0, 0.0, 0, 0.0])
                    s[3] += 1
                    s[4] += s_['total']
            ok = [(ph, s) for ph, s in stats.items() if
                  (inc_m and (s[1] >= mvt if mcrit == 'visits' else s[2] >= mat_)) or
                  (inc_p and (s[3] >= pvt if pcrit == 'visits' else s[4] >= pat))]
            for ph, s in R.sample(ok, min(wc, len(ok))):
                winners.append({'customerName': s[0], 'customerPhone': ph, 'maintenanceVisits': s[1],
                                'maintenanceAmount': s[2], 'purchaseVisits': s[3], 'purchaseAmount': s[4],
                                'wonAt': drawn})
        raffles.append({'title': 'سحب ' + R.choice(['الشهر', 'العيد', 'رمضان', 'الصيف', 'الشتاء', 'الافتتاح',
                                                     'نهاية السنة', 'الزبائن المميزين']) + ' %d' % (j + 1),
                        'prizeName': R.choice(RAFFLE_PRIZES),
                        'conditionsNote': R.choice(['كل صيانة تعتبر فرصة', 'الشراء بمبلغ 25 ألف فأكثر', '',
                                                    'للزبائن المسجلين برقم الهاتف']),
                        'startAt': start, 'endAt': end, 'includeMaintenance': inc_m, 'maintenanceCriterion': mcrit,
                        'maintenanceVisitThreshold': mvt, 'maintenanceAmountThreshold': mat_,
                        'includePurchases': inc_p, 'purchaseCriterion': pcrit, 'purchaseVisitThreshold': pvt,
                        'purchaseAmountThreshold': pat, 'winnersCount': wc, 'sendWhatsapp': 1 if R.random() < 0.5 else 0,
                        'winnersJson': json.dumps(winners, ensure_ascii=False, separators=(',', ':')),
                        'drawnAt': drawn, 'createdAt': created, 'updatedAt': drawn or created})
    raffles.sort(key=lambda x: x['createdAt'])
    for i, x in enumerate(raffles):
        x['id'] = i + 1
    T['raffle_campaigns'] = raffles

    # ---------------------------------------------------------------- customers: id by first appearance
    for c in customers:
        if c['first'] is None:
            c['first'] = t_between(T0, NOW)
    customers.sort(key=lambda c: c['first'])
    crows = []
    for i, c in enumerate(customers):
        crows.append({'id': i + 1, 'name': c['name'], 'phone': c['phone'], 'createdAt': c['first']})
    T['customers'] = crows

    # ---------------------------------------------------------------- settings
    newest = max(max((d['updatedAt'] for d in devices), default=T0), max((p['createdAt'] for p in pays), default=T0),
                 max((s['createdAt'] for s in sales), default=T0))
    delivered = [d['ticketId'] for d in devices if d['status'] == 3]
    quick = ["cashier", "storehouse", "spareParts", "assemblies", "productLocations", "debts", "installments",
             "expenses", "whatsapp", "raffles", "discounts", "trackingPage", "tivrano", "aiWorkflow", "warranties",
             "onlineStore", "toolsStore", "compatibility"]
    q2 = quick[:]
    q2.remove('cashier')
    q2.remove('spareParts')
    q2 = ['spareParts', 'cashier'] + q2
    tmpl = {
        'device_received': "🛠️ *{workshop}*\n\nمرحباً {customerName} 👋\n\nتم استلام جهازك {deviceName}\nرقم الوصل: "
                           "{ticketId}\nالحالة: {statusLabel}\n\nشكراً لثقتك بنا 🌟",
        'device_status_ready': "✅ *{workshop}*\n\nمرحباً {customerName}\nجهازك {deviceName} جاهز للاستلام\nرقم الوصل: "
                               "{ticketId}\n{supportLine}",
    }
    settings = {
        'appLanguage': 'ar', 'numberDateFormatPreference': 'auto', 'themePreference': 'light',
        'appPrimaryColorValue': 'ff10b981', 'documentReceiptPrimaryColorValue': 'ff0ea5e9',
        'trackingPagePrimaryColorValue': 'ff059669', 'onlineStorePrimaryColorValue': 'ff0f766e',
        'onlineStoreAccentColorValue': 'fff59e0b',
        'workshopName': 'مركز الريان لصيانة الموبايل', 'workshopPhone': '07701234567',
        'workshopAddress': 'بغداد - الكرادة داخل - قرب ساحة الحرية', 'workshopStoreSlug': 'alrayan-mobile',
        'onlineStoreName': 'متجر الريان', 'onlineStoreSlugLocked': '1',
        'onlineStoreCategoriesJson': json.dumps([{'id': 'cat-%d' % k, 'name': nm} for k, nm in
                                                 enumerate(['كفرات', 'شواحن', 'سماعات', 'هواتف'], 1)],
                                                ensure_ascii=False),
        'onlineStoreProductsJson': json.dumps([{'id': 'p-%d' % p['id'], 'name': p['name'], 'price': p['sellPrice'],
                                                'categoryId': 'cat-1'} for p in sellable[:24]], ensure_ascii=False),
        'onlineStoreBannersJson': json.dumps([{'id': 'b-1', 'title': 'خصومات الشتاء', 'imageUrl': ''}],
                                             ensure_ascii=False),
        'workshopLogoPath': '', 'privacyPolicyAcceptedAtMs': str(T0 + 9 * HOUR + 120000),
        'startupHintShownAtMs': str(T0 + 9 * HOUR + 180000), 'officialPagePromptShownAtMs': str(T0 + 3 * DAY),
        'appLaunchCount': str(1000 + int(R.random() * 400)), 'appRatingPromptShownAtMs': str(T0 + 30 * DAY),
        'appRatingPromptStatus': 'rated', 'dashboardQuickActionOrderV1': json.dumps(q2),
        'homeProfitHidden': '0', 'tivranoSectionEnabledRemoteV1': '1',
        'countryCode': 'IQ', 'currencyCode': 'IQD', 'currencyLocale': 'ar', 'defaultDialCode': '964',
        'manualCurrencyEnabled': '0', 'manualCurrencyCode': '',
        'selectedPrinterMac': '', 'selectedDesktopPrinterUrl': 'usb://XPrinter/XP-80C',
        'selectedDesktopPrinterName': 'XP-80C', 'secondaryPrinterEnabled': '1', 'secondaryPrinterRole': 'labels',
        'secondarySelectedPrinterMac': '', 'secondarySelectedDesktopPrinterUrl': 'usb://Xprinter/XP-365B',
        'secondarySelectedDesktopPrinterName': 'XP-365B', 'printerPaperWidthMm': '80', 'printerLabelSizeId': 'auto_38',
        'secondaryPrinterPaperWidthMm': '58', 'secondaryPrinterLabelSizeId': '50x30',
        'printReceiptNote': 'الضمان لا يشمل الكسر والماء\nالجهاز الذي لا يستلم خلال 30 يوماً لا نتحمل مسؤوليته',
        'printPreviewBeforePrint': '0', 'desktopBarcodeScannerMode': 'usb_hid',
        'desktopBarcodeScannerName': 'Honeywell Voyager 1250g', 'desktopBarcodeScannerAutoFocus': '1',
        'desktopBarcodeScannerLastTestCode': products[0]['sku'], 'desktopBarcodeScannerLastTestAtMs': str(T0 + 2 * DAY),
        'autoCloudSync': '1', 'togetherAiEnabled': '0', 'lastCloudSyncAt': str(newest + 40_000),
        'lastCloudSyncStatus': 'ready', 'localDataVersionMs': str(newest), 'installId': '',
        'whatsappNotificationsEnabled': '1', 'whatsappCountryCode': 'IQ', 'whatsappLinkedPhone': '9647701234567',
        'whatsappConnectionStatus': 'open',
        'whatsappMessageTemplatesJsonV1': json.dumps(tmpl, ensure_ascii=False),
        'whatsappDeviceFollowUpEnabled': '1', 'whatsappDeviceFollowUpDelayDays': '7',
        'whatsappDeviceFollowUpSentTicketsJsonV1': json.dumps(delivered[-2000:]),
        'debtMonthlyRemindersEnabled': '1', 'debtReminderLastMonthKey': '2025-11',
        'installmentMonthlyRemindersEnabled': '1', 'installmentReminderLastMonthKey': '2025-11',
        'technicianDirectoryJson': json.dumps(sorted([{'name': a, 'phone': b} for a, b in TECHNICIANS],
                                                     key=lambda x: x['name'].lower()), ensure_ascii=False),
        'ticketSequence': '0', 'collectionReceiptSequence': '0', 'retailSaleReceiptSequence': '0',
        'inventorySaleReceiptSequence': '0', 'inventoryItemCodeSequence': str(seq10),
        'retailProductCodeSequence': str(seq20), 'dataMigration_ticket8_localPhone_v1': '1',
        # the cloud session's fallback copy; the token is left empty on purpose
        'cloudSessionTokenLocalV1': '', 'cloudSessionEmailLocalV1': 'workshop@example.com',
        'cloudAuthProviderLocalV1': 'google', 'appleCloudUserIdentifierLocalV1': '',
        'cloudWorkshopIdLocalV1': '48213', 'cloudServerRevisionLocalV1': str(18000 + len(devices) // 7),
    }
    T['settings'] = [{'key': k, 'value': v, 'createdAt': T0 + 9 * HOUR} for k, v in settings.items()]
    return T


# ----------------------------------------------------------------------------- writing
INSERT_ORDER = ['settings', 'product_locations', 'expense_categories', 'category_directory', 'supplier_directory',
                'inventory_items', 'retail_products', 'customers', 'devices', 'inventory_purchases',
                'device_payments', 'inventory_sales', 'inventory_sale_returns', 'inventory_damages',
                'inventory_assemblies', 'retail_supplier_purchases', 'retail_sales', 'retail_sale_items',
                'retail_sale_returns', 'retail_sale_return_items', 'expenses', 'external_debts',
                'external_debt_payments', 'installment_plans', 'installment_payments', 'discount_coupons',
                'raffle_campaigns']
TIME_KEY = {'installment_plans': 'createdAtMs', 'installment_payments': 'createdAtMs'}


def write_db(path, tables, indexes, T):
    con = sqlite3.connect(path, isolation_level=None)
    con.execute('PRAGMA journal_mode=OFF')
    con.execute('PRAGMA synchronous=OFF')
    con.execute('PRAGMA cache_size=-1048576')
    con.execute('PRAGMA temp_store=MEMORY')
    con.execute('BEGIN')
    for sql in create_statements(tables, indexes):
        con.execute(sql)
    assert set(INSERT_ORDER) == set(tables), set(tables) ^ set(INSERT_ORDER)
    plan = []
    for t in INSERT_ORDER:
        cols = [c for c, _ in tables[t]]
        rows = T[t]
        tk = TIME_KEY.get(t, 'createdAt')
        if rows:
            missing = [c for c in cols if c not in rows[0]]
            assert not missing, (t, missing)
        rows.sort(key=lambda r: (r[tk], r.get('id', 0)))
        times = [r[tk] for r in rows]
        tuples = [tuple(r[c] for c in cols) for r in rows]
        sql = 'INSERT INTO %s (%s) VALUES (%s)' % (t, ', '.join(cols), ', '.join('?' * len(cols)))
        plan.append([t, sql, tuples, times, 0])
    # day by day across all tables, so pages interleave the way a long-used file's do
    for d in range(NDAYS + 1):
        bound = T0 + (d + 1) * DAY if d < NDAYS else NOW + 1
        for e in plan:
            t, sql, tuples, times, pos = e
            j = bisect.bisect_left(times, bound, pos)
            if j > pos:
                con.executemany(sql, tuples[pos:j])
                e[4] = j
    for t, sql, tuples, times, pos in plan:
        assert pos == len(tuples), (t, pos, len(tuples))
    con.execute('PRAGMA user_version=30')
    con.execute('COMMIT')
    con.close()


def self_check(path):
    con = sqlite3.connect('file:%s?mode=ro' % path, uri=True)
    q = lambda s: con.execute(s).fetchone()[0]
    checks = {
        'tickets whose phone is no customer': "SELECT COUNT(*) FROM devices WHERE customerPhone NOT IN (SELECT phone FROM customers)",
        'payments without ticket': "SELECT COUNT(*) FROM device_payments WHERE deviceId NOT IN (SELECT id FROM devices)",
        'tickets overpaid': "SELECT COUNT(*) FROM devices d WHERE d.paid + COALESCE((SELECT SUM(amount) FROM device_payments p WHERE p.deviceId=d.id),0) > d.estimatedCost + 0.001",
        'payments before intake': "SELECT COUNT(*) FROM device_payments p JOIN devices d ON d.id=p.deviceId WHERE p.createdAt < d.createdAt",
        'updatedAt before last payment': "SELECT COUNT(*) FROM devices d WHERE d.updatedAt < COALESCE((SELECT MAX(createdAt) FROM device_payments p WHERE p.deviceId=d.id),0)",
        'ticket ids not 8 digits': "SELECT COUNT(*) FROM devices WHERE length(ticketId)<>8 OR ticketId GLOB '*[^0-9]*'",
        'sale lines without sale': "SELECT COUNT(*) FROM retail_sale_items WHERE saleId NOT IN (SELECT id FROM retail_sales)",
        'sale subtotal mismatch': "SELECT COUNT(*) FROM retail_sales s WHERE abs(s.subtotal - (SELECT SUM(lineTotal) FROM retail_sale_items i WHERE i.saleId=s.id)) > 0.011",
        'sale itemsCount mismatch': "SELECT COUNT(*) FROM retail_sales s WHERE s.itemsCount <> (SELECT SUM(quantity) FROM retail_sale_items i WHERE i.saleId=s.id)",
        'negative stock': "SELECT (SELECT COUNT(*) FROM inventory_items WHERE quantity<0)+(SELECT COUNT(*) FROM retail_products WHERE quantity<0)",
        'item stock mismatch': """WITH
            pu AS (SELECT itemId, SUM(quantity) q FROM inventory_purchases GROUP BY itemId),
            sa AS (SELECT itemId, SUM(quantity) q FROM inventory_sales GROUP BY itemId),
            re AS (SELECT itemId, SUM(quantity) q FROM inventory_sale_returns GROUP BY itemId),
            da AS (SELECT itemId, SUM(quantity) q FROM inventory_damages GROUP BY itemId),
            am AS (SELECT json_extract(j.value, '$.itemId') itemId, SUM(json_extract(j.value, '$.totalQuantity')) q
                   FROM inventory_assemblies a, json_each(a.componentsJson) j GROUP BY 1),
            tk AS (SELECT partName, COUNT(*) q FROM devices WHERE partFromInventory = 1 GROUP BY partName)
          SELECT COUNT(*) FROM inventory_items i
            LEFT JOIN pu ON pu.itemId = i.id LEFT JOIN sa ON sa.itemId = i.id LEFT JOIN re ON re.itemId = i.id
            LEFT JOIN da ON da.itemId = i.id LEFT JOIN am ON am.itemId = i.id LEFT JOIN tk ON tk.partName = i.name
          WHERE i.quantity <> COALESCE(pu.q, 0) - COALESCE(sa.q, 0) + COALESCE(re.q, 0) - COALESCE(da.q, 0)
                             - COALESCE(am.q, 0) - COALESCE(tk.q, 0)""",
        'product stock mismatch': """WITH
            pu AS (SELECT productId, SUM(quantity) q FROM retail_supplier_purchases GROUP BY productId),
            am AS (SELECT finalItemId, SUM(quantityProduced) q FROM inventory_assemblies GROUP BY finalItemId),
            so AS (SELECT productId, SUM(quantity) q FROM retail_sale_items GROUP BY productId),
            re AS (SELECT productId, SUM(quantity) q FROM retail_sale_return_items GROUP BY productId)
          SELECT COUNT(*) FROM retail_products p
            LEFT JOIN pu ON pu.productId = p.id LEFT JOIN am ON am.finalItemId = p.id
            LEFT JOIN so ON so.productId = p.id LEFT JOIN re ON re.productId = p.id
          WHERE p.quantity <> COALESCE(pu.q, 0) + COALESCE(am.q, 0) - COALESCE(so.q, 0) + COALESCE(re.q, 0)""",
        'receipt numbers not 8 digits': """SELECT (SELECT COUNT(*) FROM retail_sales WHERE length(receiptNo) <> 8)
            + (SELECT COUNT(*) FROM inventory_sales WHERE length(receiptNo) <> 8)
            + (SELECT COUNT(*) FROM device_payments WHERE receiptNo <> '' AND length(receiptNo) <> 8)""",
        'sales paid above total': "SELECT (SELECT COUNT(*) FROM retail_sales WHERE paidAmount > total + 0.001) + (SELECT COUNT(*) FROM inventory_sales WHERE paidAmount > totalAmount + 0.001)",
        'bad JSON lists': "SELECT (SELECT COUNT(*) FROM devices WHERE json_type(imagePaths)<>'array' OR json_type(attachments)<>'array')+(SELECT COUNT(*) FROM inventory_assemblies WHERE json_type(componentsJson)<>'array')+(SELECT COUNT(*) FROM raffle_campaigns WHERE json_type(winnersJson)<>'array')",
        'status outside 0..4': "SELECT COUNT(*) FROM devices WHERE status NOT BETWEEN 0 AND 4",
    }
    bad = 0
    for name, sql in checks.items():
        v = q(sql)
        if v:
            print('  CHECK FAILED: %s: %d' % (name, v))
            bad += 1
    con.close()
    return bad


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('out')
    ap.add_argument('--scale', type=float, default=1.0)
    ap.add_argument('--seed', type=int, default=20251130)
    ap.add_argument('--schema', default=DEFAULT_SCHEMA)
    ap.add_argument('--force', action='store_true', help='overwrite OUT (and its -journal/-wal/-shm)')
    ap.add_argument('--no-check', action='store_true', help='skip the consistency queries at the end')
    a = ap.parse_args()
    if a.scale <= 0:
        ap.error('--scale must be above 0')
    companions = [a.out + s for s in ('', '-journal', '-wal', '-shm')]
    if any(os.path.exists(p) for p in companions):
        if not a.force:
            ap.error('%s exists (use --force to overwrite)' % a.out)
        for p in companions:
            if os.path.exists(p):
                os.remove(p)
    R.seed(a.seed)
    t0 = time.monotonic()
    tables, indexes = load_schema(a.schema)
    T = generate(a.scale)
    t1 = time.monotonic()
    write_db(a.out, tables, indexes, T)
    t2 = time.monotonic()
    con = sqlite3.connect('file:%s?mode=ro' % a.out, uri=True)
    total = 0
    print('%-28s %10s' % ('table', 'rows'))
    for t in tables:
        c = con.execute('SELECT COUNT(*) FROM %s' % t).fetchone()[0]
        total += c
        print('%-28s %10d' % (t, c))
    print('%-28s %10d' % ('TOTAL', total))
    uv = con.execute('PRAGMA user_version').fetchone()[0]
    nidx = con.execute("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite_autoindex%'").fetchone()[0]
    con.close()
    bad = 0 if a.no_check else self_check(a.out)
    size = os.path.getsize(a.out)
    print('user_version=%d  tables=%d  named indexes=%d  seed=%d  scale=%g' % (uv, len(tables), nidx, a.seed, a.scale))
    print('file %s  size %d bytes (%.1f MiB)' % (a.out, size, size / 1048576))
    print('generate %.1f s, write %.1f s, total %.1f s%s' % (t1 - t0, t2 - t1, time.monotonic() - t0,
                                                           '' if a.no_check else ', consistency checks: %s' %
                                                           ('all passed' if not bad else '%d FAILED' % bad)))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
