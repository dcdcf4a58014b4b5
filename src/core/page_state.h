#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class WorkshopController;

// What every page state shares: it speaks the workshop's language and, when asked, builds its
// figures again after a reload of the tables it shows and after a language change. A derived
// state keeps its own typed `operations` property (REQUIRED, set by its page) and hands the
// operations' workshop to speakFor(), watchLanguage() or watchTables() from its setter.
//
// Q_OBJECT gives each class a static tr() of Qt's own that hides this one: a derived state
// brings it back with `using PageState::tr;`.
class PageState : public QObject
{
    Q_OBJECT

public:
    explicit PageState(QObject* parent = nullptr);
    ~PageState() override;

protected:
    // tr() follows `workshop` (nullptr: English) and nothing is watched; any earlier watch ends.
    void speakFor(WorkshopController* workshop);
    // As speakFor, and retranslate() runs after each language change.
    void watchLanguage(WorkshopController* workshop);
    // As watchLanguage, and rebuild() runs after each reload that names one of `tables` (any
    // reload when empty). Call rebuild() yourself for the first build: the setter knows when
    // its other inputs are ready.
    void watchTables(WorkshopController* workshop, const QStringList& tables = {});

    // The usual start of a setter of `operations`: false when they are the ones `held` already;
    // else holds them, watches their workshop's `tables` (as watchTables) and sends `changed`.
    // The setter then builds what it shows:
    //     if (watchOperations(m_operations, operations, &MyState::operationsChanged))
    //         rebuild();
    template <class State, class Held, class Operations>
    bool watchOperations(Held& held, Operations* operations, void (State::*changed)(), const QStringList& tables = {})
    {
        if (held == operations)
            return false;
        held = operations;
        watchTables(operations ? &operations->workshop() : nullptr, tables);
        Q_EMIT(static_cast<State*>(this)->*changed)();
        return true;
    }

    // The figures again from the current lists.
    virtual void rebuild() {}
    // A watched reload came; `reloaded` names its tables. By default everything is built again;
    // a state whose parts follow different tables builds only the parts they touch.
    virtual void rebuildAfter(const QStringList& reloaded)
    {
        Q_UNUSED(reloaded)
        rebuild();
    }
    // The language changed; by default every text is built again with the figures.
    virtual void retranslate() { rebuild(); }

    // The text of the workshop's language; English while there is no workshop.
    QString tr(const QString& ar, const QString& en, const QString& ckb = QString()) const;
    QString tr(const char16_t* ar, const char16_t* en, const char16_t* ckb = nullptr) const;

private:
    void stopWatching();

    QPointer<WorkshopController> m_workshop;
    QStringList m_tables;
    QMetaObject::Connection m_reloaded;
    QMetaObject::Connection m_language;
};
