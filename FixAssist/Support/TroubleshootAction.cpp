#include "FixAssist/Support/TroubleshootAction.h"

namespace Zorv {
namespace Support {

namespace {

char const* const NAME_KEY_PREFIX = "name_";

} // namespace

TroubleshootAction::TroubleshootAction(QString const& workingDirectory, Localization::LANGUAGE language)
    : workingDirectory_(workingDirectory), language_(language), id_(0)
{}

TroubleshootAction::~TroubleshootAction() = default;

bool TroubleshootAction::Initialize(QSettings const& settings)
{
    groupName_ = settings.group();
    QString key = NAME_KEY_PREFIX + Localization::LanguageHelper::GetLanguageName(language_);
    if (!settings.contains(key))
        key = NAME_KEY_PREFIX + Localization::LanguageHelper::GetLanguageName(Localization::LANGUAGE_English);
    if (!settings.contains(key))
        return false;
    displayName_ = settings.value(key).toString();
    if (!settings.contains("id"))
        return false;
    id_ = settings.value("id").toInt();
    return true;
}

void TroubleshootAction::RaiseCompleted()
{
    if (!Completed.IsEmpty())
        Completed(id_);
}

bool ReadFlag(QSettings const& settings, QString const& key)
{
    return settings.value(key, 0).toInt() != 0;
}

} // namespace Support
} // namespace Zorv
