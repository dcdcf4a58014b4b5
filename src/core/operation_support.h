#pragma once

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "data/store_error.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

#include <exception>
#include <initializer_list>
#include <optional>
#include <type_traits>

// What every operation uses on its one road: the busy flag held for one write and the text
// of a failure.
namespace OperationSupport {

// Sets the controller's busy flag for one write and clears it on every way out.
class BusyScope
{
public:
    explicit BusyScope(WorkshopController& workshop) : m_workshop(workshop) { m_workshop.status().setIsBusy(true); }
    ~BusyScope() { m_workshop.status().setIsBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    WorkshopController& m_workshop;
};

// A store refusal by its code, anything else by its message.
inline QString describe(const std::exception& e)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&e))
        return store->code();
    return QString::fromUtf8(e.what());
}

// Why `amount` cannot be stored, or none: not a number, or infinite or larger in size than
// kMaxMoneyAmount. An infinite amount would be exported as null and refused by the import,
// and past the bound a double no longer keeps every cent.
inline std::optional<QString> unstorableMoneyMessage(const WorkshopController& workshop, double amount)
{
    if (isStorableMoney(amount))
        return std::nullopt;
    if (amount != amount)
        return workshop.tr(QStringLiteral("المبلغ ليس رقماً صالحاً"), QStringLiteral("The amount is not a valid number"));
    return workshop.tr(QStringLiteral("المبلغ أكبر من أعلى مبلغ يمكن حفظه (%1)"),
                       QStringLiteral("The amount is larger than the largest amount that can be stored (%1)"))
        .arg(workshop.regional()->formatMoney(kMaxMoneyAmount));
}

// Every amount an operation stores, products of a price and a quantity taken after the
// multiplication: the first one that cannot be stored refuses the write with its message.
// True when refused; nothing is written then.
inline bool refuseUnstorableMoney(WorkshopController& workshop, std::initializer_list<double> amounts)
{
    for (const double amount : amounts) {
        if (const std::optional<QString> why = unstorableMoneyMessage(workshop, amount)) {
            workshop.showSnack(workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")), *why);
            return true;
        }
    }
    return false;
}

// The message of a refusal the store layer raises for any write, or none: a number that is
// not finite (the store never holds one) and a row that is gone by the time the write ran.
inline std::optional<QString> commonStoreRefusal(const WorkshopController& workshop, const QString& code)
{
    if (code == u"NUMBER_NOT_FINITE")
        return workshop.tr(QStringLiteral("المبلغ ليس رقماً صالحاً"), QStringLiteral("The amount is not a valid number"));
    if (code == u"DEVICE_NOT_FOUND" || code.startsWith(u"DEVICE_NOT_FOUND:"))
        return workshop.tr(QStringLiteral("لم يعد هذا الجهاز موجوداً"), QStringLiteral("This device no longer exists"));
    return std::nullopt;
}

// One store write and the local data version of `stampMs` in one commit, as a scope around the
// write: begun before the write's first row (the write's own transactions become savepoints of
// this one), the version written after its last row, then the commit. Left without commit (a
// throw, a return), it keeps neither the rows nor the version. A version the store refuses
// refuses the write with it: the commit throws and the caller tells the user as for any refused
// write, since a change kept without its version would count as already synced, never pushed
// and lost to the next restore. Once committed the new version shows and schedules the sync
// pass. `what` names the write in the log.
//
//     VersionedWrite write(workshop, now, "a payment");  ...rows...  write.commit();
//     VersionedWrite::run(workshop, now, "a payment", [&] { ...rows... });
//     VersionedWrite::reloadLists(workshop, "a payment");   // after either, once committed
class VersionedWrite
{
public:
    VersionedWrite(WorkshopController& workshop, qint64 stampMs, const char* what)
        : m_workshop(workshop), m_stampMs(stampMs), m_what(what), m_transaction(workshop.db().database())
    {
    }
    VersionedWrite(const VersionedWrite&) = delete;
    VersionedWrite& operator=(const VersionedWrite&) = delete;

    void commit()
    {
        try {
            const auto [key, value] = m_workshop.dataVersion().rowFor(m_stampMs);
            m_workshop.db().saveSetting(key, value);
        } catch (const std::exception& e) {
            qWarning().noquote() << "The data version of" << m_what << "could not be stored, nothing is kept:" << e.what();
            throw;
        }
        m_transaction.commit();
        m_workshop.dataVersion().afterCommit(m_stampMs);
    }

    // The same road around one call: answers what `write` answers.
    template <class Write>
    static decltype(auto) run(WorkshopController& workshop, qint64 stampMs, const char* what, Write&& write)
    {
        VersionedWrite versioned(workshop, stampMs, what);
        if constexpr (std::is_void_v<std::invoke_result_t<Write&>>) {
            write();
            versioned.commit();
        } else {
            auto result = write();
            versioned.commit();
            return result;
        }
    }

    // After the commit: reads the lists again. A failed reload is a notice of its own, never
    // the write's failure, so that a retry cannot write twice; answers false then, so that the
    // caller does not cover the notice with its own.
    static bool reloadLists(WorkshopController& workshop, const char* what)
    {
        try {
            workshop.loadData();
            return true;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Reload after" << what << "failed:" << e.what();
            workshop.showSnack(workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                               workshop.tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                   + QStringLiteral(": ") + describe(e));
            return false;
        }
    }

private:
    WorkshopController& m_workshop;
    qint64 m_stampMs;
    const char* m_what;
    SqlTransaction m_transaction;
};

} // namespace OperationSupport
