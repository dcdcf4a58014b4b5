#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <map>
#include <utility>

// The codec of a settings row the controller holds but a feature reads and writes, contributed
// by that feature's module before the first settings load. The decoder never throws and gives
// the row's empty value for blank or invalid text; the encoder gives the stored text of a
// decoded value. A row of plain text may have a decoder alone (it tidies the stored text).
struct FeatureSettingCodec
{
    std::function<QVariant(const QString& text)> decode;
    std::function<QString(const QVariant& value)> encode;

    // The codec over a decoder and an encoder of the row's own type.
    template <class T, class Decode, class Encode>
    static FeatureSettingCodec of(Decode decode, Encode encode)
    {
        return {[decode = std::move(decode)](const QString& text) { return QVariant::fromValue<T>(decode(text)); },
                [encode = std::move(encode)](const QVariant& value) { return encode(value.value<T>()); }};
    }
};

// The feature codecs, by the stored key of their row. Without a codec the stored text is kept
// exactly as it is, so a setting nobody can read yet is never rewritten. Core names none of
// them: each feature contributes its own.
class FeatureSettingCodecs
{
public:
    // Adds the codec of the row a Setting tag names, or replaces the one there.
    template <class Tag, class Decode, class Encode>
    void install(Tag, Decode decode, Encode encode)
    {
        install(QByteArray(Tag::key), FeatureSettingCodec::of<typename Tag::Type>(std::move(decode), std::move(encode)));
    }
    void install(QByteArray key, FeatureSettingCodec codec) { m_codecs[std::move(key)] = std::move(codec); }
    void remove(const QByteArray& key) { m_codecs.erase(key); }

    // The codec of the row stored under `key`, or null.
    const FeatureSettingCodec* find(const char* key) const
    {
        const auto it = m_codecs.find(QByteArray(key));
        return it == m_codecs.end() ? nullptr : &it->second;
    }
    // The rows that have a codec, in the order of their keys.
    QList<QByteArray> keys() const
    {
        QList<QByteArray> keys;
        for (const auto& [key, codec] : m_codecs)
            keys.append(key);
        return keys;
    }

private:
    std::map<QByteArray, FeatureSettingCodec> m_codecs;
};
