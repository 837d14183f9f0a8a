#pragma once

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"

#include <QPointer>
#include <QScriptEngine>
#include <QScriptValue>

namespace Zorv {
namespace GuiUnits {

class GuiUnitsTreeNode;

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

    // The object's property; a function is called with the object as "this".
    template <typename T>
    T GetProperty(QString const& name, T const& defaultValue) const
    {
        QScriptValue value = GetPropertyScriptable(name);
        if (!value.isValid())
            return defaultValue;
        if (value.isFunction())
            value = value.call(object_);
        return qscriptvalue_cast<T>(value);
    }

    // The web side; defined and instantiated with the view kinds by the skin.
    // Makes the widgets of the units that are not lazy, one queued call each.
    template <typename View, typename GraphicsView>
    static void InitializeNonLazyWidgets();
    template <typename View, typename GraphicsView>
    static void InitializeNode(GuiUnitsTreeNode* node);
    template <typename View, typename GraphicsView>
    static void InitWidget(QString path);
    template <typename View, typename GraphicsView>
    QWidget* CreateWidget();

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
