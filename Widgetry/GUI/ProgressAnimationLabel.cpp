#include "Widgetry/GUI/ProgressAnimationLabel.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace GUI {

ProgressAnimationLabel::ProgressAnimationLabel(QWidget* parent) : QLabel(parent), count_(0), frame_(0) {}

void ProgressAnimationLabel::init(System::Delegate<QPixmap const&(int)> const& getPixmap, int count)
{
    getPixmapDelegate_ = getPixmap;
    count_ = count;
    showFrame(0);
}

void ProgressAnimationLabel::reset()
{
    showFrame(0);
}

void ProgressAnimationLabel::incrementProgress()
{
    showFrame(count_ > 0 ? (frame_ + 1) % count_ : 0);
}

void ProgressAnimationLabel::showFrame(int frame)
{
    frame_ = frame;
    if (System::Assert::AlarmIfHelperFunction(getPixmapDelegate_.IsEmpty(), "!getPixmapDelegate_", __FILE__,
                                              __LINE__))
        return;
    setPixmap(getPixmapDelegate_(frame));
}

} // namespace GUI
} // namespace Zorv
