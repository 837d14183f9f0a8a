/*
 * Turns an update event and its values into a text report, writes it to the update statistics
 * folder and asks the statistics manager, if there is one, to send reports of that type.
 * ProcessUpdateStatisticsEvent drives the sequence: it checks the setting, prepares the folder,
 * has the report built in memory, and writes it out before any sending starts. The nesting of the
 * report follows the lifetimes of the ReportElement objects, and the event's values are walked
 * recursively.
 */
#include "Service/Statistics/ServiceStatisticsManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/Version.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ReportElement.h"

namespace Zorv {
namespace Statistics {

namespace {

// Entries in key order: a map's entries one level deeper, a list's map items
// side by side inside the list's element.
void SerializeVariantMap(QVariantMap const& values, ReportDocument& report)
{
    for (auto value = values.cbegin(); value != values.cend(); ++value)
    {
        if (value->type() == QVariant::Map)
        {
            ReportElement element(report, value.key(), ReportElement::Container);
            SerializeVariantMap(value->toMap(), report);
        }
        else if (value->type() == QVariant::List)
        {
            ReportElement element(report, value.key(), ReportElement::Container);
            // Items get no element of their own: a list of {a: 1} and {a: 2} under "x" puts both
            // "a" entries directly in "x". An item that is not a map raises the alarm and is
            // skipped, and the rest still follow.
            for (QVariant const& listItem : value->toList())
            {
                if (!ALARM_IF(listItem.type() != QVariant::Map))
                    SerializeVariantMap(listItem.toMap(), report);
            }
        }
        else
        {
            ReportElement::WriteText(report, value.key(), value->toString());
        }
    }
}

} // namespace

void ServiceStatisticsManager::CreateUpdateStatisticsReport(QString const& eventName, QVariantMap const& values,
                                                            System::DateTime const& reportTime,
                                                            System::StringBuilder& text)
{
    text.Clear();
    // Destruction runs in reverse order of declaration (properties, document, report), so the
    // order of these declarations is the nesting.
    ReportDocument report{text, " "};
    ReportElement document(report, "UpdateStatisticsReport", ReportElement::Container);
    ReportElement::WriteVerbatim(report, "ReportTime", reportTime.FormatIso(true));
    ReportElement::WriteText(report, "MachineId", ServiceSettings::GetMachineId());
    ReportElement::WriteText(report, "InstallationId", ServiceSettings::GetInstallationId());
    ReportElement::WriteText(report, "ProductVersion", QString(ProductVersion::FULL));
    // The event "Install" gives the element "InstallProperties".
    ReportElement properties(report, eventName + "Properties", ReportElement::Container);
    SerializeVariantMap(values, report);
}

void ServiceStatisticsManager::ProcessUpdateStatisticsEvent(QString const& eventName, QVariantMap const& values)
{
    // Switched off, no report is even built.
    if (!ServiceSettings::IsStatisticsEnabled())
        return;
    QString const directory = GetUpdateStatDir();
    MakeStatisticsFolder(directory);
    // Taken once, so that the time inside the report and the one handed to SerializeReport are the
    // same.
    System::DateTime const now = System::DateTime::Now();
    System::StringBuilder report;
    CreateUpdateStatisticsReport(eventName, values, now, report);
    SerializeReport(directory, now, true, report, UPDATE_REPORT_FILE_EXT);
    // Before the manager exists the file waits for its start.
    ServiceStatisticsManager* const manager = ServiceFacade::GetStatisticsManager();
    if (manager)
        manager->SendReports(REPORT_TYPE_UpdateStatistics);
}

} // namespace Statistics
} // namespace Zorv
