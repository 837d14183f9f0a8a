#pragma once

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"

#include <QPointer>
#include <QScriptValue>

namespace Zorv {
namespace GuiUnits {

namespace Private {
class GuiScriptableUnitWidgetableData;
}

// A unit defined by a script object: run, it calls the object when that is
// callable, else its "execute" function, with the object as "this". When the
// object names a page, its widget is a web view driven by its widget data.
class GuiScriptableUnit : public GuiUnitBase, public Executable, public Widgetable
{
public:
    GuiScriptableUnit(QString const& id, QScriptValue const& object);
    // Deletes the widget data when it still exists.
    ~GuiScriptableUnit() override;

    QVariant ExecuteVariant(QList<QVariant> const& args) override;
    QScriptValue ExecuteScriptable(QList<QScriptValue> const& args) override;
    QScriptValue ExecuteScriptable(QScriptValue const& args) override;

    // The object's property, prototype chain included; invalid when absent.
    QScriptValue GetPropertyScriptable(QString const& name) const;
    QScriptValue const& GetScriptObject() const { return object_; }

    // The widget of the widget data; null while there is none.
    QWidget* GetWidget() override;
    Private::GuiScriptableUnitWidgetableData* GetWidgetData() const;
    // Takes the widget data; a different former one is deleted.
    void SetWidgetData(Private::GuiScriptableUnitWidgetableData* data);

    // The pages shown while the page's plug-in is missing, downloading,
    // downloaded or failed; handed to every widget data in the tree.
    static void SetFlashHtmlPages(QString const& required, QString const& downloadProgress,
                                  QString const& downloadComplete, QString const& downloadError);

    static QString flashRequiredHtml_;
    static QString flashDownloadProgressHtml_;
    static QString flashDownloadCompleteHtml_;
    static QString flashDownloadErrorHtml_;

private:
    // Calls the object's function with args (an array or an arguments object).
    QScriptValue Call(QScriptValue const& args);

    QScriptValue object_;
    QPointer<Private::GuiScriptableUnitWidgetableData> widgetData_;
};

} // namespace GuiUnits
} // namespace Zorv
