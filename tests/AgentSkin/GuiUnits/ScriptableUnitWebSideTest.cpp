// Scriptable units' web side: properties, the start-up walk, making the
// widget, dragging by the page and the page's visibility.
#include "tests/AgentSkin/GuiUnits/ScriptableWebViewFixture.h"

#include <QMouseEvent>

using Zorv::GuiUnits::GuiScriptableUnit;

namespace {

// Tests units whose settings live in a script object and whose content is a web page. AddUnit puts
// such an object at a path; the unit's widget is then made directly by CreateWidget or later by
// the queue that InitializeNonLazyWidgets fills. Page content can be read only after WaitForLoad
// has seen the page load. After that, AdapterOf gives access to the page, to evaluate script in it
// or hand it events. Failed assertions are collected in asserts_, so tests can expect one or
// require none.
class ScriptableUnitWebSideTest : public Zorv::Testing::ScriptableWebViewFixture
{
protected:
    QString Page(QString const& name, QByteArray const& body = "<p>text</p>")
    {
        return PageFile("pages/" + name, "<html><body>" + body + "</body></html>");
    }

    // The path must already hold a scriptable unit, since the result of GetUnit is used unchecked.
    static bool HasWidget(QString const& path)
    {
        return Node(path).GetUnit<GuiScriptableUnit>()->GetWidget() != nullptr;
    }
};

TEST_F(ScriptableUnitWebSideTest, PropertiesArePlainValuesOrFunctionsOfTheObject)
{
    // isLazy compares this.url with an empty string, so it gives the right answer only when called
    // on its own object.
    GuiScriptableUnit* unit = AddUnit("App.Props", "{url: 'qrc:/a.html', isLazy: function() { return this.url === ''; },"
                                                   " isDraggable: false}");
    EXPECT_EQ(unit->GetProperty<QString>("url", "none"), "qrc:/a.html");
    // The defaults passed for url, isLazy and isDraggable differ from the expected values, so
    // falling back to a default would fail. The last two checks ask for properties the object
    // lacks and expect the default.
    EXPECT_FALSE(unit->GetProperty<bool>("isLazy", true));
    EXPECT_FALSE(unit->GetProperty<bool>("isDraggable", true));
    EXPECT_TRUE(unit->GetProperty<bool>("isFlashRequired", true));
    EXPECT_EQ(unit->GetProperty<QString>("backgroundColor", "#fff"), "#fff");
}

TEST_F(ScriptableUnitWebSideTest, TheWalkQueuesTheNonLazyUnitsWithAnAddressInWalkOrder)
{
    // Each unit notes its name in "order" whenever its address is read.
    engine_.evaluate("var order = [];");
    auto add = [this](QString const& path, QString const& url, QString const& lazy) {
        // mid(4) cuts off "App.", so App.Lazy.Child is noted as Lazy.Child. The three-argument
        // arg() fills all the places in one pass, so a percent sign in an address is not taken for
        // a place.
        AddUnit(path, QString("{url: function() { order.push('%1'); return '%2'; }, isLazy: %3}")
                          .arg(path.mid(4), url, lazy));
    };
    add("App.Made", Page("made.html"), "false");
    add("App.Made.Child", Page("child.html"), "function() { return false; }");
    add("App.Lazy", Page("lazy.html"), "true");
    add("App.Empty", "", "false");
    add("App.Lazy.Child", Page("lazychild.html"), "false");

    GuiScriptableUnit::InitializeNonLazyWidgets<QWebView, QGraphicsWebView>();
    // Siblings come in order of name, not of adding, and a parent comes before its children. The
    // address of a lazy unit is read as well, though no widget is queued for it.
    EXPECT_EQ(engine_.evaluate("order.join()").toString(), "Empty,Lazy,Lazy.Child,Made,Made.Child");
    EXPECT_FALSE(HasWidget("App.Made")) << "the widgets are made by the queue";
    QCoreApplication::processEvents();
    // Making a widget reads its address once more, so the three queued units appear a second time,
    // in walk order. The lazy unit and the one with the empty address do not.
    EXPECT_EQ(engine_.evaluate("order.join()").toString(),
              "Empty,Lazy,Lazy.Child,Made,Made.Child,Lazy.Child,Made,Made.Child");
    EXPECT_TRUE(HasWidget("App.Made"));
    EXPECT_TRUE(HasWidget("App.Made.Child"));
    EXPECT_TRUE(HasWidget("App.Lazy.Child"));
    EXPECT_FALSE(HasWidget("App.Lazy"));
    EXPECT_FALSE(HasWidget("App.Empty"));

    // Units with widgets are skipped, their children are still walked.
    add("App.Made.Late", Page("late.html"), "false");
    engine_.evaluate("order = [];");
    GuiScriptableUnit::InitializeNonLazyWidgets<QWebView, QGraphicsWebView>();
    QCoreApplication::processEvents();
    // Units that have a widget are no longer asked for their address. Empty and Lazy are read
    // again by the walk, and Made.Late appears twice, once for the walk and once for the making.
    EXPECT_EQ(engine_.evaluate("order.join()").toString(), "Empty,Lazy,Made.Late,Made.Late");
    EXPECT_TRUE(HasWidget("App.Made.Late"));
    EXPECT_TRUE(asserts_.GetReports().isEmpty()) << asserts_.GetReports().join("\n").toStdString();
}

TEST_F(ScriptableUnitWebSideTest, MakingTheWidgetTwiceReportsAndKeepsTheFirst)
{
    GuiScriptableUnit* unit = AddUnit("App.Twice", "{url: '" + Page("twice.html") + "'}");
    QWidget* const first = unit->CreateWidget<QWebView, QGraphicsWebView>();
    ASSERT_NE(first, nullptr);
    // The call stands in its own brackets because the macro would otherwise split its arguments at
    // the comma between the template types.
    EXPECT_EQ((unit->CreateWidget<QWebView, QGraphicsWebView>()), first);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("obj_ != NULL")) << asserts_.GetReports()[0].toStdString();
}

TEST_F(ScriptableUnitWebSideTest, PressesAndMovesStayUnacceptedWhereThePageCanBeDragged)
{
    // The blocks of fixed height stack up without overlapping, so each has a spot of its own to
    // press. The tall last block makes the page scroll, which gives the scroll bar case a bar to
    // hit.
    QByteArray const body = "<p id='text' style='margin:0;height:30px'>words</p>"
                            "<img id='image' style='display:block;width:40px;height:30px'>"
                            "<input id='input' style='display:block;width:80px;height:30px'>"
                            "<textarea id='area' style='display:block;width:80px;height:30px'></textarea>"
                            "<embed id='embed' type='application/x-none' style='display:block;width:80px;height:30px'>"
                            "<div style='height:2000px'></div>";
    QString const url = PageFile("pages/drag.html", "<html style='overflow:scroll'><body style='margin:0'>" + body +
                                                        "</body></html>");
    struct
    {
        char const* target;
        bool draggable;
        bool unaccepted;
    } const cases[] = {
        {"text", true, true},   {"image", true, true},  {"input", true, false}, {"area", true, false},
        {"embed", true, false}, {"scroll", true, false}, {"text", false, false}, {"input", false, false},
    };
    for (auto const& c : cases)
    {
        QString const path = QString("App.Drag") + (c.draggable ? "On" : "Off");
        GuiScriptableUnit* unit = Node(path).GetUnit<GuiScriptableUnit>();
        // Two units serve all the rows, one draggable and one not. Each is made and loaded on its
        // first use and then taken up again by later rows.
        if (unit == nullptr)
        {
            unit = AddUnit(path, "{url: '" + url + "', isDraggable: " + (c.draggable ? "true" : "false") + "}");
            unit->CreateWidget<QWebView, QGraphicsWebView>()->resize(400, 300);
            ASSERT_TRUE(WaitForLoad(AdapterOf(unit)));
        }
        Adapter* const web = AdapterOf(unit);
        QPoint pos;
        if (QString(c.target) == "scroll")
            pos = web->getMainFrame()->scrollBarGeometry(Qt::Vertical).center();
        else
        {
            // A point 5 pixels inside the element's top left corner, passed back from the page as
            // "x,y" text and split here.
            QStringList const rect = Evaluate(web, QString("var r = document.getElementById('%1').getBoundingClientRect();"
                                                           " (r.left + 5) + ',' + (r.top + 5)")
                                                       .arg(c.target))
                                         .split(',');
            pos = QPoint(rect[0].toDouble(), rect[1].toDouble());
        }
        ASSERT_FALSE(pos.isNull()) << c.target;
        auto unaccepted = [&](QEvent::Type type, Qt::MouseButton button) {
            QMouseEvent event(type, pos, button, button, Qt::NoModifier);
            // Starts the event as accepted, so an unaccepted result can only come from its
            // handling by the web side.
            event.setAccepted(true);
            web->processEvent(&event);
            return !event.isAccepted();
        };
        EXPECT_EQ(unaccepted(QEvent::MouseButtonPress, Qt::LeftButton), c.unaccepted) << c.target;
        // A move follows the press before it: after a press in the input field the move stays with
        // the page too.
        EXPECT_EQ(unaccepted(QEvent::MouseMove, Qt::LeftButton), c.unaccepted) << c.target;
        EXPECT_EQ(unaccepted(QEvent::MouseButtonPress, Qt::RightButton), c.unaccepted) << c.target;
        unaccepted(QEvent::MouseButtonRelease, Qt::LeftButton);
        // The left release gives the page back to dragging.
        EXPECT_EQ(unaccepted(QEvent::MouseMove, Qt::NoButton), c.draggable) << c.target;
    }
}

// Notes the mouse presses that its child left unaccepted.
class PressCatcher : public QWidget
{
public:
    int presses_ = 0;

protected:
    // Qt hands a mouse press on to the parent when the child leaves it unaccepted, so the count
    // shows what the web view let through.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses_;
        event->accept();
    }
};

TEST_F(ScriptableUnitWebSideTest, APressOnTextReachesTheWindowAndOneInAFieldStaysWithThePage)
{
    GuiScriptableUnit* unit = AddUnit(
        "App.Pressed", "{url: '" +
                           Page("pressed.html", "<p id='text' style='margin:0;height:30px'>words</p>"
                                                "<input id='input' style='display:block;width:80px;height:30px'>") +
                           "'}");
    PressCatcher window;
    QWidget* const view = unit->CreateWidget<QWebView, QGraphicsWebView>();
    // Made a child before the window is shown, so one show() brings up both and unaccepted presses
    // travel to the window.
    view->setParent(&window);
    view->setGeometry(0, 0, 300, 200);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(WaitForLoad(AdapterOf(unit)));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(window.presses_, 1);
    // 45 lies below the 30 pixel paragraph, inside the input. The count must stay at 1, and the
    // focus checked below proves that the page got the press.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 45));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 45));
    EXPECT_EQ(window.presses_, 1);
    EXPECT_EQ(Evaluate(AdapterOf(unit), "document.activeElement.id"), "input");
}

TEST_F(ScriptableUnitWebSideTest, ShowingAndHidingSetTheDocumentsVisibility)
{
    GuiScriptableUnit* unit = AddUnit(
        "App.Visible", "{url: '" +
                           Page("visible.html", "<script>window.changes = 0; document.addEventListener("
                                                "'visibilitychange', function() { ++window.changes; });</script>") +
                           "'}");
    QWidget* const widget = unit->CreateWidget<QWebView, QGraphicsWebView>();
    Adapter* const web = AdapterOf(unit);
    ASSERT_TRUE(WaitForLoad(web));
    // A page whose widget was never shown starts out hidden, and no change event is counted for
    // that.
    EXPECT_EQ(Evaluate(web, "document.visibilityState"), "hidden");
    EXPECT_EQ(Evaluate(web, "window.changes"), "0");
    widget->show();
    EXPECT_EQ(Evaluate(web, "document.visibilityState"), "visible");
    // Showing and hiding fire one event each, so the counter rises by exactly one per step.
    EXPECT_EQ(Evaluate(web, "window.changes"), "1");
    widget->hide();
    EXPECT_EQ(Evaluate(web, "document.visibilityState"), "hidden");
    EXPECT_EQ(Evaluate(web, "window.changes"), "2");
}

} // namespace
