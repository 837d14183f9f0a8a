#pragma once

#include "Widgetry/Localization/ResourceManagerBase.h"

#include <QRgb>

namespace Zorv {
namespace Localization {

// The messages skin's pictures and send-button colours, which the skin
// implements and keeps one instance of; this library and the messages core
// reach it through the forwarders. Colours are 0xAARRGGBB.
class MessagesResourceManager : public ResourceManagerBase
{
public:
    explicit MessagesResourceManager(LANGUAGE language);
    ~MessagesResourceManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void CreateInstance(LANGUAGE language);
    static MessagesResourceManager* GetInstance();

    virtual QPixmap const& NewSmsForm_SendButtonPixmap_Normal() = 0;
    virtual QPixmap const& NewSmsForm_SendButtonPixmap_Hover() = 0;
    virtual QPixmap const& NewSmsForm_SendButtonPixmap_Pressed() = 0;
    virtual QPixmap const& NewSmsForm_SendButtonPixmap_Disabled() = 0;
    virtual QPixmap const& UssdForm_SendButtonPixmap_Normal() = 0;
    virtual QPixmap const& UssdForm_SendButtonPixmap_Hover() = 0;
    virtual QPixmap const& UssdForm_SendButtonPixmap_Pressed() = 0;
    virtual QPixmap const& UssdForm_SendButtonPixmap_Disabled() = 0;
    virtual QPixmap const& MessageTab_IncomingMessagePixmap() = 0;
    virtual QPixmap const& MessageTab_SendingMessagePixmap() = 0;
    virtual QPixmap const& MessageTab_SendingSucceededMessagePixmap() = 0;
    virtual QPixmap const& MessageTab_SendingFailedMessagePixmap() = 0;
    virtual QPixmap const& MessageTab_DeliveredMessagePixmap() = 0;
    virtual QPixmap const& NewMessagePixmap() = 0;
    virtual QRgb NewSmsForm_SendButtonTextColor_Normal() const = 0;
    virtual QRgb NewSmsForm_SendButtonTextColor_Hover() const = 0;
    virtual QRgb NewSmsForm_SendButtonTextColor_Pressed() const = 0;
    virtual QRgb NewSmsForm_SendButtonTextColor_Disabled() const = 0;
    virtual QRgb UssdForm_SendButtonTextColor_Normal() const = 0;
    virtual QRgb UssdForm_SendButtonTextColor_Hover() const = 0;
    virtual QRgb UssdForm_SendButtonTextColor_Pressed() const = 0;
    virtual QRgb UssdForm_SendButtonTextColor_Disabled() const = 0;
};

} // namespace Localization
} // namespace Zorv
