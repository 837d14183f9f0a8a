#pragma once

#include <QMap>
#include <QString>

namespace Zorv {
namespace Support {

// The upload of a diagnostic report to the operator's diagnostics endpoint
// and the reading of its answer. The report and the address's query carry
// the subscriber's identities: they travel over https only and are never
// logged.
class DiagnosticReportUpload
{
public:
    struct Answer
    {
        bool accepted = false;
        // Possibly empty: the server may ask for no id to be shown.
        QString reportId;
    };

    // The base address, "?report_type=" "full" or "short", "&" and the five
    // cached targeting values in key order, each percent-encoded; a key
    // missing from the map is sent with an empty value.
    static QString BuildUrl(QString const& baseUrl, bool detailed, QMap<QString, QString> const& cachedTargeting);
    // "OK", the id, then optional lines; a "show_report_id=0" line (any case)
    // empties the id. Fewer than two lines, or another first line: refused.
    static Answer ReadAnswer(QString const& text);
    // POSTs the report without its closing line end and reads the answer;
    // throws nothing. An http address is refused unsent. A failure logs a WARN
    // line with the host and the reason, never the address's query or the report.
    static Answer Send(QString const& url, QString const& report);

    static char const* const TargetingKeys[];
};

} // namespace Support
} // namespace Zorv
