#pragma once

#include "reports/technicians/rules/technician_performance.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "core/page_state.h"
#include "core/workshop_controller.h"

// What the technicians pane shows: the overview tiles over all known technicians, one card
// per technician and, once a card's "Details" was pressed, that technician's details sheet.
// The tickets, payments and damaged parts are grouped once per reload of their lists; the
// texts follow the language.
class TechniciansPerformanceState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged REQUIRED)
    // {icon, label, value, color}
    Q_PROPERTY(QVariantList overviewTiles READ overviewTiles NOTIFY figuresChanged)
    // {name, phoneText, pills: [{icon, text, color}], profitText, profitColor, paidText, rateText, rate}
    Q_PROPERTY(QVariantList cards READ cards NOTIFY figuresChanged)
    Q_PROPERTY(bool hasSheet READ hasSheet NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetName READ sheetName NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetTiles READ sheetTiles NOTIFY sheetChanged)
    // {deviceId, title, subtitle, statusText, statusColor, badges: [{text, color}]}
    Q_PROPERTY(QVariantList sheetDevices READ sheetDevices NOTIFY sheetChanged)

public:
    explicit TechniciansPerformanceState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);

    QVariantList overviewTiles() const;
    QVariantList cards() const;
    bool hasSheet() const { return m_sheet.has_value(); }
    QString sheetName() const { return m_sheet ? m_sheet->profile.name : QString(); }
    QVariantList sheetTiles() const;
    QVariantList sheetDevices() const;

    // The grids' columns at a width: 4 from 760 (overview) or 700 (details), else 2.
    Q_INVOKABLE int overviewColumns(double width) const { return width >= 760 ? 4 : 2; }
    Q_INVOKABLE int detailsColumns(double width) const { return width >= 700 ? 4 : 2; }

    // The details of the card at `index`; false for no such card.
    Q_INVOKABLE bool openDetails(int index);
    Q_INVOKABLE void closeDetails();
    // The directory's edit and delete: the shell actions the settings' technicians management
    // registers (ShellAction::EditTechnicianProfile and DeleteTechnicianProfile); without them
    // they say the feature is not available yet.
    Q_INVOKABLE void editTechnician(int index);
    Q_INVOKABLE void deleteTechnician(int index);

    const std::vector<TechnicianPerformanceSummary>& summaries() const;

    static constexpr int kSheetDevices = 12;

Q_SIGNALS:
    void workshopChanged();
    void figuresChanged();
    void sheetChanged();

private:
    void invalidate();
    using PageState::tr;
    void rebuildAfter(const QStringList& reloaded) override;
    void retranslate() override;
    QString money(double amount) const;
    void showNotAvailable() const;

    QPointer<WorkshopController> m_workshop;
    mutable bool m_dirty = true;
    mutable TechnicianPerformanceIndex m_index;
    mutable std::vector<TechnicianPerformanceSummary> m_summaries;
    std::optional<TechnicianPerformanceSummary> m_sheet;
};

// The technicians' figures as both their panes show them (this one and the settings'): a tile
// (icon, label, value, colour) and the colour of a profit, green, or red for a loss.
QVariantMap technicianTile(const QString& icon, const QString& label, const QString& value, const QColor& color);
QColor technicianProfitColor(double amount);
