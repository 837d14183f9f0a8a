#pragma once

#include "AgentFrame/AgentForm.h"

#include <QSize>

class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;
class SmartButton;
} // namespace GUI

namespace Forms {

// What sets one web-content window apart from the others.
struct WebContentFormKind
{
    char const* objectName;
    char const* windowTitle;
    QSize designerSize;
    QSize defaultSize;
    // Drawn opaque on a white content area rather than translucent.
    bool isOpaque;
};

// A frameless window with a 44-pixel header (title, minimize and close
// buttons) over a content area that its unit fills with a web view.
class WebContentForm : public GUI::AgentForm
{
    Q_OBJECT

public:
    WebContentForm(QString const& path, WebContentFormKind const& kind);

    GUI::Label* Title;
    GUI::Label* TitleBg;
    GUI::Button* MinimizeButton;
    GUI::SmartButton* CloseButton;
    QWidget* ContentPlaceholder;

private:
    void setupUi(WebContentFormKind const& kind);
    void retranslateUi(WebContentFormKind const& kind);
};

} // namespace Forms
} // namespace Zorv
