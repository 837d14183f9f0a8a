#include "Widgetry/GUI/ButtonBase.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QStringListModel>
#include <QTest>
#include <functional>

using namespace Zorv::GuiUnits;
using Zorv::System::Delegate;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

// A stand-in for the tray icon, which the offscreen platform lacks.
class SignalAdaptersTray : public QObject
{
    Q_OBJECT
signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();
};

QStringList adapterCalls;

// A unit whose destruction emits a signal: the emission happens while the tree is disposing.
class SignalAdaptersEmitOnDispose : public GuiUnitBase
{
public:
    explicit SignalAdaptersEmitOnDispose(std::function<void()> emitter) : GuiUnitBase("Emitter"), emitter_(emitter) {}
    ~SignalAdaptersEmitOnDispose() override { emitter_(); }

private:
    std::function<void()> emitter_;
};

struct SignalAdaptersCase
{
    char const* name;
    std::function<QObject*()> makeSource;
    std::function<void(QObject*)> attach;
    std::function<void(QObject*)> fire;
    QStringList calls;
};

QString const AdapterPath = "App.View";

Delegate<void()> NoteCall(QString const& text)
{
    return Delegate<void()>([text] { adapterCalls << text; });
}

template <typename T>
Delegate<void(T)> NoteValue(QString const& label)
{
    return Delegate<void(T)>([label](T value) { adapterCalls << label + ":" + QVariant::fromValue(value).toString(); });
}

Delegate<void(QObject*)> NoteSender()
{
    return Delegate<void(QObject*)>([](QObject* sender) { adapterCalls << "sender:" + sender->objectName(); });
}

template <typename W>
std::function<QObject*()> Make()
{
    return [] {
        QObject* object = new W(nullptr);
        object->setObjectName("source");
        return object;
    };
}

template <typename W>
W* As(QObject* object)
{
    return static_cast<W*>(object);
}

std::vector<SignalAdaptersCase> AdapterCases()
{
    using Z = Zorv::GUI::Form;
    auto const makeForm = [] { return static_cast<QObject*>(new Z(nullptr, AdapterPath, "")); };
    auto const makeTray = [] { return static_cast<QObject*>(new SignalAdaptersTray); };
    auto const makeAction = [] {
        auto* action = new QAction(nullptr);
        action->setObjectName("source");
        return static_cast<QObject*>(action);
    };
    auto const makeCombo = [] {
        auto* combo = new QComboBox;
        combo->addItems({"a", "b"});
        return static_cast<QObject*>(combo);
    };
    auto const makeList = [] {
        auto* list = new QListWidget;
        list->addItems({"a", "b"});
        return static_cast<QObject*>(list);
    };
    auto const makeView = [] {
        auto* view = new QListView;
        view->setModel(new QStringListModel({"a", "b"}, view));
        return static_cast<QObject*>(view);
    };
    auto const widget = [](QObject* source) { return static_cast<QWidget*>(source); };
    auto const click = [](QObject* source) { As<Zorv::GUI::ButtonBase>(source)->click(); };
    auto const activateLink = [](QObject* source) { emit As<QLabel>(source)->linkActivated("https://x"); };
    return {
        {"Clicked",
         Make<Zorv::GUI::ButtonBase>(),
         [=](QObject* s) { new ClickedSignalAdapter(AdapterPath, widget(s)); },
         click,
         {"Clicked:"}},
        {"BeforeHiding",
         makeForm,
         [=](QObject* s) { new BeforeHidingSignalAdapter(AdapterPath, widget(s)); },
         [](QObject* s) { As<Z>(s)->hideForm(); },
         {"BeforeHiding:"}},
        {"BeforeClosing",
         makeForm,
         [=](QObject* s) { new BeforeClosingSignalAdapter(AdapterPath, widget(s)); },
         [](QObject* s) { As<Z>(s)->closeForm(); },
         {"BeforeClosing:"}},
        {"LinkActivated",
         Make<Zorv::GUI::Label>(),
         [=](QObject* s) { new LinkActivatedSignalAdapter(AdapterPath, widget(s)); },
         activateLink,
         {"LinkClicked:https://x", "Clicked:"}},
        {"TrayIconActivated",
         makeTray,
         [](QObject* s) { new TrayIconActivatedSignalAdapter(AdapterPath, s); },
         [](QObject* s) {
             emit As<SignalAdaptersTray>(s)->activated(QSystemTrayIcon::DoubleClick);
             emit As<SignalAdaptersTray>(s)->activated(QSystemTrayIcon::Unknown);
         },
         {"TrayIconActivated:2", "TrayIconActivated:0"}},
        {"MessageClicked",
         makeTray,
         [](QObject* s) { new MessageClickedSignalAdapter(AdapterPath, s); },
         [](QObject* s) { emit As<SignalAdaptersTray>(s)->messageClicked(); },
         {"BalloonClicked:"}},
        {"ClickedDelegate",
         Make<Zorv::GUI::ButtonBase>(),
         [=](QObject* s) { new ClickedSignalAdapterDelegate(widget(s), NoteCall("clicked")); },
         click,
         {"clicked"}},
        {"LinkActivatedDelegate",
         Make<Zorv::GUI::Label>(),
         [=](QObject* s) { new LinkActivatedSignalAdapterDelegate(widget(s), NoteValue<QString const&>("link")); },
         activateLink,
         {"link:https://x"}},
        {"TabHeaderButtonClickedDelegate",
         Make<Zorv::GUI::ButtonBase>(),
         [=](QObject* s) { new TabHeaderButtonClickedSignalAdapterDelegate(widget(s), NoteSender()); },
         click,
         {"sender:source"}},
        {"TextChangedDelegate",
         Make<QLineEdit>(),
         [=](QObject* s) { new TextChangedSignalAdapterDelegate(widget(s), NoteValue<QString const&>("text")); },
         [](QObject* s) { As<QLineEdit>(s)->setText("abc"); },
         {"text:abc"}},
        {"ReturnPressedDelegate",
         Make<QLineEdit>(),
         [=](QObject* s) { new ReturnPressedSignalAdapterDelegate(widget(s), NoteCall("return")); },
         [](QObject* s) { emit As<QLineEdit>(s)->returnPressed(); },
         {"return"}},
        {"CurrentIndexChangedDelegate",
         makeCombo,
         [=](QObject* s) { new CurrentIndexChangedSignalAdapterDelegate(widget(s), NoteValue<int>("index")); },
         [](QObject* s) { As<QComboBox>(s)->setCurrentIndex(1); },
         {"index:1"}},
        {"ActivatedDelegate",
         makeCombo,
         [=](QObject* s) { new ActivatedSignalAdapterDelegate(widget(s), NoteValue<int>("activated")); },
         [](QObject* s) { emit As<QComboBox>(s)->activated(0); },
         {"activated:0"}},
        {"StateChangedDelegate",
         Make<QCheckBox>(),
         [=](QObject* s) { new StateChangedSignalAdapterDelegate(widget(s), NoteValue<int>("state")); },
         [](QObject* s) {
             As<QCheckBox>(s)->setChecked(true);
             As<QCheckBox>(s)->setChecked(false);
         },
         {"state:2", "state:0"}},
        {"ItemSelectionChangedDelegate",
         makeList,
         [](QObject* s) { new ItemSelectionChangedSignalAdapterDelegate(s, NoteCall("selection")); },
         [](QObject* s) { As<QListWidget>(s)->setCurrentRow(1); },
         {"selection"}},
        {"BeforeHidingDelegate",
         makeForm,
         [=](QObject* s) { new BeforeHidingSignalAdapterDelegate(widget(s), NoteCall("hiding")); },
         [](QObject* s) { As<Z>(s)->hideForm(); },
         {"hiding"}},
        {"BeforeClosingDelegate",
         makeForm,
         [=](QObject* s) { new BeforeClosingSignalAdapterDelegate(widget(s), NoteCall("closing")); },
         [](QObject* s) { As<Z>(s)->close(); },
         {"closing"}},
        {"TriggeredDelegate",
         makeAction,
         [](QObject* s) { new TriggeredSignalAdapterDelegate(s, NoteSender()); },
         [](QObject* s) { As<QAction>(s)->trigger(); },
         {"sender:source"}},
        {"CustomContextMenuRequestedDelegate",
         Make<QWidget>(),
         [](QObject* s) {
             new CustomContextMenuRequestedSignalAdapterDelegate(
                 s, Delegate<void(QPoint const&)>(
                        [](QPoint const& p) { adapterCalls << QString("point:%1,%2").arg(p.x()).arg(p.y()); }));
         },
         [](QObject* s) { emit As<QWidget>(s)->customContextMenuRequested(QPoint(3, 4)); },
         {"point:3,4"}},
        {"AbstractItemDoubleClickedDelegate",
         makeView,
         [](QObject* s) {
             new AbstractItemDoubleClickedSignalAdapterDelegate(
                 s, Delegate<void(QModelIndex const&)>(
                        [](QModelIndex const& i) { adapterCalls << "row:" + QString::number(i.row()); }));
         },
         [](QObject* s) {
             QListView* view = As<QListView>(s);
             emit view->doubleClicked(view->model()->index(1, 0));
         },
         {"row:1"}},
    };
}

class SignalAdaptersTest : public GuiUnitsTreeFixture
{
protected:
    void SetUp() override { adapterCalls.clear(); }

    // Notes every event below AdapterPath as "<event>:<arguments>".
    static void NoteEvents()
    {
        for (QString const event :
             {"Clicked", "BeforeHiding", "BeforeClosing", "LinkClicked", "TrayIconActivated", "BalloonClicked"})
        {
            Delegate<void(QString const&)> const note(
                [event](QString const& argument) { adapterCalls << event + ":" + argument; });
            GuiUnitsTree::Root()[AdapterPath + ".Events." + event].AddChildUnit(new GuiActionUnit("Note", note));
        }
    }
};

TEST_F(SignalAdaptersTest, EveryAdapterPassesItsSignalOnAndStaysSilentWhileDisposingOrOnceItsSourceIsGone)
{
    for (SignalAdaptersCase const& c : AdapterCases())
    {
        GuiUnitsTree::DeleteInstance();
        GuiUnitsTree::CreateInstance();
        NoteEvents();
        adapterCalls.clear();
        QObject* source = c.makeSource();
        c.attach(source);
        c.fire(source);
        EXPECT_EQ(adapterCalls, c.calls) << c.name;

        adapterCalls.clear();
        GuiUnitsTree::Root().AddChildUnit(new SignalAdaptersEmitOnDispose([&] { c.fire(source); }));
        GuiUnitsTree::DeleteInstance();
        GuiUnitsTree::CreateInstance();
        EXPECT_TRUE(adapterCalls.isEmpty()) << c.name;

        QPointer<QObject> const adapter = source->findChild<SignalAdapterBase*>();
        EXPECT_FALSE(adapter.isNull()) << c.name;
        delete source;
        EXPECT_TRUE(adapter.isNull()) << c.name;
    }
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(SignalAdaptersTest, AThrowingHandlerIsLoggedAndTheProgramCarriesOn)
{
    Zorv::GUI::ButtonBase button(nullptr);
    new ClickedSignalAdapterDelegate(&button, Delegate<void()>([] { throw 0; }));
    new ClickedSignalAdapterDelegate(&button, NoteCall("second"));
    button.click();
    EXPECT_EQ(adapterCalls, QStringList({"second"}));
    QStringList const errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains("clicked()")) << errors.at(0).toStdString();
}

TEST_F(SignalAdaptersTest, AWrongSenderReportsTheConnection)
{
    QLineEdit edit;
    new LinkActivatedSignalAdapterDelegate(&edit, NoteValue<QString const&>("link"));
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains(
        "QObject::connect(widget, SIGNAL(linkActivated(QString)), this, SLOT(linkActivated(QString)))"));
}

} // namespace

#include "SignalAdaptersTest.moc"
