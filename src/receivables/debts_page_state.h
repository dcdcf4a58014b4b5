#pragma once

#include "core/counted_list_model.h"
#include "core/page_state.h"
#include "receivables/debt_operations.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The look of a source kind on the debts page: its short label, icon and accent.
struct DebtSourceLook
{
    QString labelAr;
    QString labelEn;
    QString icon;
    QColor accent;
};
DebtSourceLook debtSourceLook(DebtSourceType type);

// The cards of the debts list: one per entry of the selected tab, in the list's order.
class DebtCardsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        PartyNameRole = Qt::UserRole + 1,
        MetaLineRole,
        TitleRole,
        SubtitleRole,
        TotalTextRole,
        PaidTextRole,
        RemainingTextRole,
        AccentRole,
        IconRole,
        SourceKindRole,      // "device", "external" or "print"
        SourceIconRole,
        SourceTooltipRole,
        CanWhatsAppRole,
    };
    struct Card
    {
        QString partyName;
        QString metaLine;
        QString title;
        QString subtitle;
        QString totalText;
        QString paidText;
        QString remainingText;
        QColor accent;
        QString icon;
        QString sourceKind;
        QString sourceIcon;
        QString sourceTooltip;
        bool canWhatsApp = false;
        bool operator==(const Card&) const = default;
    };

    // Builds a row's texts when a delegate asks for it: only the rows on screen are formatted.
    using CardMaker = std::function<Card(int row)>;

    using CountedListModel::CountedListModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void reset(int rows, CardMaker maker);
    // The same number of rows from a new maker: the cards the view holds are made again and
    // only those that differ are announced, so a payment that changes one card's amounts
    // leaves every other delegate as it stands. Any other count is a reset.
    void refresh(int rows, CardMaker maker);

private:
    CardMaker m_maker;
    mutable QHash<int, Card> m_made;
};

// Behind DebtsPage: the toolbar's total, the five tabs with their counts, the list header,
// the cards of the selected tab, the empty state, and the actions of a card (payment,
// WhatsApp, source). Everything is read from the list the operations built at the last
// reload, and rebuilt when it changes, when the tab changes or when the language does.
class DebtsPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DebtOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    // -1: "All"; else the DebtSourceType's index.
    Q_PROPERTY(int selectedSource READ selectedSource WRITE setSelectedSource NOTIFY figuresChanged)
    Q_PROPERTY(QString totalRemainingText READ totalRemainingText NOTIFY figuresChanged)
    Q_PROPERTY(QString filteredRemainingText READ filteredRemainingText NOTIFY figuresChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY figuresChanged)
    Q_PROPERTY(QColor headerAccent READ headerAccent NOTIFY figuresChanged)
    // source (-1 for "All"), label, count, icon, accent, selected.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY figuresChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY figuresChanged)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY figuresChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY figuresChanged)
    Q_PROPERTY(DebtCardsModel* cards READ cards CONSTANT)

public:
    // The toolbar stacks below this width.
    static constexpr double kToolbarRowWidth = 560.0;

    explicit DebtsPageState(QObject* parent = nullptr);

    DebtOperations* operations() const { return m_operations; }
    void setOperations(DebtOperations* operations);
    int selectedSource() const { return m_selected; }
    void setSelectedSource(int source);
    QString totalRemainingText() const { return m_totalText; }
    QString filteredRemainingText() const { return m_filteredText; }
    QString headerTitle() const { return m_headerTitle; }
    QColor headerAccent() const { return m_headerAccent; }
    QVariantList tabs() const { return m_tabs; }
    QString emptyText() const { return m_emptyText; }
    QString emptyIcon() const { return m_emptyIcon; }
    int entryCount() const { return m_entryCount; }
    DebtCardsModel* cards() { return &m_cards; }

    Q_INVOKABLE bool isToolbarStacked(double width) const { return width < kToolbarRowWidth; }

    // The payment dialog of card `row`: the remaining amount as money and with two decimals
    // (the field's first text), whether a typed text is an amount it takes (above 0, at most
    // 0.001 over what remains), and the payment handed to the source's operation.
    Q_INVOKABLE QString remainingText(int row) const;
    Q_INVOKABLE QString paymentFieldText(int row) const;
    Q_INVOKABLE bool acceptsPayment(int row, const QString& text) const;
    Q_INVOKABLE bool recordPayment(int row, const QString& text);
    // The WhatsApp chat of the card's party, opened on the reminder of this one entry.
    Q_INVOKABLE void contactWhatsApp(int row);
    // The ticket's row id of a device card, the debt's id of an external one; 0 otherwise.
    Q_INVOKABLE double sourceRowId(int row) const;
    // Prints the receipt of a sale card.
    Q_INVOKABLE void printSource(int row);

    const DebtEntry* entryAt(int row) const;

Q_SIGNALS:
    void operationsChanged();
    void figuresChanged();

private:
    void rebuild();
    DebtCardsModel::Card cardFor(const DebtEntry& entry) const;
    using PageState::tr;
    QString money(double amount) const;

    QPointer<DebtOperations> m_operations;
    QMetaObject::Connection m_changes;
    QMetaObject::Connection m_language;
    int m_selected = -1;
    // The indexes into the operations' list of a tab's cards; "All" shows every entry in the
    // list's order and keeps none.
    std::vector<size_t> m_rows;
    int m_shownRows = 0;
    QString m_totalText;
    QString m_filteredText;
    QString m_headerTitle;
    QColor m_headerAccent;
    QVariantList m_tabs;
    // What the tabs were last built from.
    struct TabsShown
    {
        std::array<int, 5> counts{};
        int selected = -1;
        QString firstLabel;  // follows the language
        bool operator==(const TabsShown&) const = default;
    };
    std::optional<TabsShown> m_tabsShown;
    // The tab the cards were last made for (none before the first build).
    std::optional<int> m_cardsTab;
    QString m_emptyText;
    QString m_emptyIcon;
    int m_entryCount = 0;
    DebtCardsModel m_cards;
};
