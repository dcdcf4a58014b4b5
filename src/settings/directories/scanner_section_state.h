#pragma once

#include "settings/directories/scanner_settings_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Timer;

// Behind the barcode scanner section: the debounced name field (the live value shows at
// once, the trimmed name is stored 450 ms after the last keystroke, a pending one when the
// section closes) and the test field, whose Enter ends a scan.
class ScannerSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScannerSettingsOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString nameFieldText READ nameFieldText NOTIFY nameFieldRefilled)
    Q_PROPERTY(bool hasLastTest READ hasLastTest NOTIFY lastTestChanged)
    Q_PROPERTY(QString lastTestCode READ lastTestCode NOTIFY lastTestChanged)
    Q_PROPERTY(QString lastTestTime READ lastTestTime NOTIFY lastTestChanged)

public:
    static constexpr int kNameSaveDelayMs = 450;

    explicit ScannerSectionState(QObject* parent = nullptr);
    ~ScannerSectionState() override;

    ScannerSettingsOperations* operations() const { return m_operations; }
    void setOperations(ScannerSettingsOperations* operations);

    QString nameFieldText() const { return m_nameFieldText; }
    bool hasLastTest() const;
    QString lastTestCode() const;
    QString lastTestTime() const;
    bool isNameDirty() const { return m_nameDirty; }

    // Every edit of the name field, as typed.
    Q_INVOKABLE void nameEdited(const QString& text);
    // A scan (or the test button) with the field's text; the field is emptied in any case.
    Q_INVOKABLE void submitTest(const QString& text);
    // Stores a pending name now (the section is closing).
    Q_INVOKABLE void flush();

Q_SIGNALS:
    void operationsChanged();
    // The page refilled the name field: the field takes the text, the cursor at its end.
    void nameFieldRefilled();
    void lastTestChanged();
    void testFieldCleared();
    void testFieldFocusRequested();

private:
    void syncNameField();
    void saveName();

    QPointer<ScannerSettingsOperations> m_operations;
    std::unique_ptr<Timer> m_nameSaveTimer;
    QString m_nameFieldText;
    bool m_nameDirty = false;
    bool m_syncingName = false;
};
