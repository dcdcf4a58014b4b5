#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class WorkshopController;

// The barcode print sheet of one spare part or retail product: how many labels, chosen in a
// count field, with minus and plus and quick-count chips. Printing closes the sheet and then
// starts the print action, which runs on its own; closing otherwise prints nothing.
class StockBarcodePrintSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The print operations open the barcode sheet")
    Q_PROPERTY(QString code READ code CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString priceText READ priceText CONSTANT)
    Q_PROPERTY(int stockQuantity READ stockQuantity CONSTANT)
    Q_PROPERTY(bool hasBarcode READ hasBarcode CONSTANT)
    Q_PROPERTY(QString displayName READ displayName NOTIFY textsChanged)
    Q_PROPERTY(QString countText READ countText WRITE setCountText NOTIFY countChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString printButtonText READ printButtonText NOTIFY countChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY countChanged)

public:
    using PrintAction = std::function<void(int count)>;

    StockBarcodePrintSheetState(const WorkshopController* workshop, QString code, QString name, QString priceText,
                                int stockQuantity, PrintAction print, QObject* parent = nullptr);

    QString code() const { return m_code; }
    QString name() const { return m_name; }
    QString priceText() const { return m_priceText; }
    int stockQuantity() const { return m_stockQuantity; }
    bool hasBarcode() const { return !m_code.trimmed().isEmpty(); }
    QString displayName() const;
    QString countText() const { return m_countText; }
    void setCountText(const QString& text);
    // The field's digits as a number, 1 when there are none; not clamped ("0" gives 0).
    int count() const { return parseCount(m_countText); }
    QString printButtonText() const;
    // {value, label, selected} per chip, in the order their values were first added.
    QVariantList chips() const;

    Q_INVOKABLE void decrement();
    Q_INVOKABLE void increment();
    // Enter in the field: the count written back in its normal form.
    Q_INVOKABLE void finishEditing();
    Q_INVOKABLE void chooseCount(int value);
    // Closes the sheet, then starts the print action with the clamped count.
    Q_INVOKABLE void print();
    // Closes without printing.
    Q_INVOKABLE void close();

    // --- the rules ---------------------------------------------------------------------------
    static int parseCount(const QString& text);
    // 1, 2, 5 and 10, then the stock quantity held to 0..200 when above 0, each value once.
    static std::vector<int> chipValues(int stockQuantity);

Q_SIGNALS:
    void textsChanged();
    void countChanged();
    // The sheet should close; emitted once.
    void closeRequested();

private:
    void setCount(int value);
    QString trText(const char* ar, const char* en) const;

    QPointer<const WorkshopController> m_workshop;
    QString m_code;
    QString m_name;
    QString m_priceText;
    int m_stockQuantity = 0;
    PrintAction m_print;
    QString m_countText = QStringLiteral("1");
    bool m_closed = false;
};
