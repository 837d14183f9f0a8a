// A stand-in for the messages skin, loaded by libMessagesFrame's extensions
// manager: managers of its own that the forwarders hand out, and a note of
// every entry-point call (its "StubSkinJournal", as the agent's stub skin
// has). Built once with all six entry points and once without
// DeinitializeMessagesExtension.
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"

#include <QScopedPointer>
#include <QStringList>

using Zorv::Localization::LANGUAGE;
using Zorv::Localization::MessagesLocalizationManager;
using Zorv::Localization::MessagesResourceManager;

namespace {

// The getter returns a reference, so it must name a member: a pixmap made on the spot would be
// gone before the caller used it.
#define STUB_PIXMAP(name) \
    QPixmap const& name() override { return pixmap_; }
#define STUB_COLOR(name) \
    QRgb name() const override { return 0; }

// Every pixmap getter answers with the same default-made pixmap and every colour is 0, so tests
// can tell which manager answered, but not which picture.
class StubResourceManager : public MessagesResourceManager
{
public:
    explicit StubResourceManager(LANGUAGE language) : MessagesResourceManager(language) {}

    STUB_PIXMAP(NewSmsForm_SendButtonPixmap_Normal)
    STUB_PIXMAP(NewSmsForm_SendButtonPixmap_Hover)
    STUB_PIXMAP(NewSmsForm_SendButtonPixmap_Pressed)
    STUB_PIXMAP(NewSmsForm_SendButtonPixmap_Disabled)
    STUB_PIXMAP(UssdForm_SendButtonPixmap_Normal)
    STUB_PIXMAP(UssdForm_SendButtonPixmap_Hover)
    STUB_PIXMAP(UssdForm_SendButtonPixmap_Pressed)
    STUB_PIXMAP(UssdForm_SendButtonPixmap_Disabled)
    STUB_PIXMAP(MessageTab_IncomingMessagePixmap)
    STUB_PIXMAP(MessageTab_SendingMessagePixmap)
    STUB_PIXMAP(MessageTab_SendingSucceededMessagePixmap)
    STUB_PIXMAP(MessageTab_SendingFailedMessagePixmap)
    STUB_PIXMAP(MessageTab_DeliveredMessagePixmap)
    STUB_PIXMAP(NewMessagePixmap)
    STUB_COLOR(NewSmsForm_SendButtonTextColor_Normal)
    STUB_COLOR(NewSmsForm_SendButtonTextColor_Hover)
    STUB_COLOR(NewSmsForm_SendButtonTextColor_Pressed)
    STUB_COLOR(NewSmsForm_SendButtonTextColor_Disabled)
    STUB_COLOR(UssdForm_SendButtonTextColor_Normal)
    STUB_COLOR(UssdForm_SendButtonTextColor_Hover)
    STUB_COLOR(UssdForm_SendButtonTextColor_Pressed)
    STUB_COLOR(UssdForm_SendButtonTextColor_Disabled)

private:
    QPixmap pixmap_;
};

// These own the managers; the Get functions lend plain pointers that the next create, reset or
// deinitialize call leaves dangling.
QScopedPointer<StubResourceManager> resourceManager;
QScopedPointer<MessagesLocalizationManager> localizationManager;
QStringList journal;

} // namespace

// C linkage keeps the plain function name for a lookup by name, and default visibility exports it
// even when the library is built with hidden symbols.
#define STUB_SKIN_EXPORT extern "C" __attribute__((visibility("default")))

STUB_SKIN_EXPORT void CreateMessagesResourceManager(LANGUAGE language)
{
    journal << QString("CreateMessagesResourceManager(%1)").arg(language);
    resourceManager.reset(new StubResourceManager(language));
}

STUB_SKIN_EXPORT MessagesResourceManager* GetMessagesResourceManager()
{
    // Null until CreateMessagesResourceManager has run, and again after
    // DeinitializeMessagesExtension.
    return resourceManager.data();
}

STUB_SKIN_EXPORT void ResetMessagesLocalizationManager(LANGUAGE language)
{
    journal << QString("ResetMessagesLocalizationManager(%1)").arg(language);
    // The old manager goes before the new one is built. With the second reset alone both would
    // exist for a moment, because its argument is evaluated first.
    localizationManager.reset();
    localizationManager.reset(new MessagesLocalizationManager(language));
}

STUB_SKIN_EXPORT MessagesLocalizationManager* GetMessagesLocalizationManager()
{
    return localizationManager.data();
}

STUB_SKIN_EXPORT void InitializeMessagesExtension()
{
    journal << "InitializeMessagesExtension()";
}

#ifndef STUB_SKIN_FIVE_EXPORTS
// Drops both managers but keeps the journal, so this call can still be read afterwards.
STUB_SKIN_EXPORT void DeinitializeMessagesExtension()
{
    journal << "DeinitializeMessagesExtension()";
    resourceManager.reset();
    localizationManager.reset();
}
#endif

STUB_SKIN_EXPORT QStringList const* StubSkinJournal()
{
    // Lends the live list, not a copy: later calls show up in it, and the pointer is good only
    // while the library stays loaded.
    return &journal;
}
