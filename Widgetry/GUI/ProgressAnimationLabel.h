#pragma once

#include "Basis/System/Delegate.h"

#include <QLabel>

namespace Zorv {
namespace GUI {

// Shows frames of an animation one step at a time; the caller drives it.
class ProgressAnimationLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ProgressAnimationLabel(QWidget* parent);

    // Frames come from the delegate by index; shows frame 0.
    void init(System::Delegate<QPixmap const&(int)> const& getPixmap, int count);
    void reset();
    // The next frame, back to 0 after the last.
    void incrementProgress();
    int currentFrame() const { return frame_; }

private:
    void showFrame(int frame);

    System::Delegate<QPixmap const&(int)> getPixmapDelegate_;
    int count_;
    int frame_;
};

} // namespace GUI
} // namespace Zorv
