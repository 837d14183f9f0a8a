/*
 * Builds update registry documents as text and parses them, so a test can state its catalogue or
 * record inline. Joined item texts go into one registry text, to be published, written to disk or
 * loaded.
 */
#pragma once

#include "Basis/System/Version.h"
#include "Service/ServerConfiguration.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

namespace UpdateRegistryTesting {

using Zorv::Update::Private::UpdateRegistry;

// The machine the documents are matched against: Debian 12, a 64-bit build.
inline void SetTestMachine()
{
    Zorv::ServiceSettings::InitializeSettings();
    UpdateRegistry::SetConstantConstraints(Zorv::System::Version(12, 0, 0, -1), Zorv::System::Version("15.08.05.3030"),
                                           64, "LINUX");
}

inline QString UpdateHost()
{
    // The host alone, without scheme, port or path.
    return QUrl(Zorv::ServerConfiguration::GetUpdateServerUrl()).host();
}

// An "Item" element; an empty argument leaves its element out.
inline QString ItemXml(QString const& type, QString const& id, QString const& version, QString const& md5,
                       QString const& extra = QString())
{
    QString xml = "<Item>";
    if (!type.isEmpty())
        xml += "<Type>" + type + "</Type>";
    if (!id.isEmpty())
        xml += "<Id>" + id + "</Id>";
    if (!version.isEmpty())
        xml += "<Version>" + version + "</Version>";
    if (!md5.isEmpty())
        xml += "<Md5>" + md5 + "</Md5>";
    // Nothing is escaped: the extra text must be whole elements, such as a "Path", and a bare "&"
    // in an argument would break the document.
    return xml + extra + "</Item>";
}

inline QString RegistryXml(QString const& items, QString const& rest = QString())
{
    // The rest stands beside "Items", not inside it.
    return "<UpdateRegistry><Items>" + items + "</Items>" + rest + "</UpdateRegistry>";
}

inline UpdateRegistry Loaded(QString const& xml)
{
    UpdateRegistry registry;
    // A failed load fails the test but does not stop it: the caller still gets the registry.
    EXPECT_TRUE(registry.LoadXml(xml, false)) << xml.toStdString();
    return registry;
}

} // namespace UpdateRegistryTesting
