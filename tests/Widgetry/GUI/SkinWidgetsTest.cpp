#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GUI/OverlayedWidget.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"
#include "tests/support/AssertRecorder.h"

#include <QSignalSpy>
#include <QTest>
#include <QVector>
#include <gtest/gtest.h>

namespace {

TEST(ProgressAnimationLabelTest, FramesWrapAroundAndAnEmptyDelegateReports)
{
    QVector<QPixmap> frames(3);
    for (int i = 0; i < frames.size(); ++i)
    {
        frames[i] = QPixmap(i + 1, 1);
        frames[i].fill(Qt::red);
    }
    QVector<int> asked;
    Zorv::GUI::ProgressAnimationLabel label(nullptr);
    label.init(Zorv::System::Delegate<QPixmap const&(int)>([&](int index) -> QPixmap const& {
                   asked << index;
                   return frames.at(index);
               }),
               3);
    for (int i = 0; i < 4; ++i)
        label.incrementProgress();
    EXPECT_EQ(label.currentFrame(), 1);
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).width(), 2);
    label.reset();
    EXPECT_EQ(asked, QVector<int>({0, 1, 2, 0, 1, 0}));

    Zorv::Testing::AssertRecorder asserts;
    Zorv::GUI::ProgressAnimationLabel empty(nullptr);
    empty.init(Zorv::System::Delegate<QPixmap const&(int)>(), 3);
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("!getPixmapDelegate_"));
}

TEST(LineEditTest, UndoAndRedoKeysCanBeSwitchedOff)
{
    for (bool const enabled : {true, false})
    {
        Zorv::GUI::LineEdit edit(nullptr);
        edit.show();
        edit.setUndoRedoEnabled(enabled);
        QTest::keyClicks(&edit, "ab");
        QTest::keySequence(&edit, QKeySequence::Undo);
        EXPECT_EQ(edit.text(), enabled ? "" : "ab") << enabled;
        QTest::keySequence(&edit, QKeySequence::Redo);
        EXPECT_EQ(edit.text(), "ab") << enabled;
    }
}

TEST(DialogFormTest, RejectCanBeSwitchedOff)
{
    Zorv::GUI::DialogForm dialog(nullptr, "App.Dialog", "");
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.setRejectDisabled(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 0);
    dialog.setRejectDisabled(false);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(dialog.result(), 0);
}

// Notes the mouse presses it receives.
class OverlayedWidgetMain : public QWidget
{
public:
    void mousePressEvent(QMouseEvent* event) override { presses << event->pos(); }
    QList<QPoint> presses;
};

TEST(OverlayedWidgetTest, TheOverlaysMouseEventsReachTheMainWidget)
{
    Zorv::GUI::OverlayedWidget widget(nullptr);
    widget.resize(50, 40);
    auto* main = new OverlayedWidgetMain;
    auto* overlay = new QWidget;
    widget.init(main, overlay);
    widget.show();
    EXPECT_EQ(widget.getOverlayWidget(), overlay);
    EXPECT_EQ(overlay->geometry(), main->geometry());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(7, 9));
    EXPECT_EQ(main->presses, QList<QPoint>({QPoint(7, 9)}));
}

} // namespace
