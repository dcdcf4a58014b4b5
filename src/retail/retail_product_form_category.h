#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

class RetailProductFormState;

// The product form's category: one of the saved names, chosen from the drop-down, or a new
// one typed in the field.
class RetailProductFormCategory : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // What is written: the chosen saved name, or the typed one.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QStringList saved READ saved NOTIFY changed)
    Q_PROPERTY(bool useSaved READ useSaved WRITE setUseSaved NOTIFY changed)
    Q_PROPERTY(QString selectedSaved READ selectedSaved WRITE setSelectedSaved NOTIFY changed)
    // "No category" and then the saved names, for the drop-down; the index of the chosen one.
    Q_PROPERTY(QStringList choices READ choices NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY changed)

public:
    explicit RetailProductFormCategory(RetailProductFormState& form);

    // The product's stored category against the saved names (trimmed, without repeats, in
    // any order): a stored name among them, or none, starts on the drop-down.
    void load(const QString& stored, QStringList savedNames);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QStringList& saved() const { return m_saved; }
    bool useSaved() const { return m_useSaved; }
    void setUseSaved(bool saved);
    const QString& selectedSaved() const { return m_selectedSaved; }
    void setSelectedSaved(const QString& name);
    QStringList choices() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);

Q_SIGNALS:
    void changed();

private:
    const RetailProductFormState& m_form;
    QString m_text;
    QStringList m_saved;
    bool m_useSaved = false;
    QString m_selectedSaved;
};
