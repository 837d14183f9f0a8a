#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/LinkEnums.h"
#include "Basis/Network/MessageKind.h"
#include "Basis/Network/Messages/UssdStatus.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Network/State.h"
#include "Basis/Update/UpdateResult.h"
#include "Widgetry/Localization/Language.h"

#include <QMetaType>
#include <QSystemTrayIcon>

// The enumerations that pass between scripts and the program as numbers, under
// their full type names.
Q_DECLARE_METATYPE(Zorv::Network::DEVICE_CONNECTION_MODE)
Q_DECLARE_METATYPE(Zorv::Network::DEVICE_CONNECTION_MODE_PREFERENCE)
Q_DECLARE_METATYPE(Zorv::Network::DEVICE_MODEL)
Q_DECLARE_METATYPE(Zorv::Network::DEVICE_REGISTRATION_STATUS)
Q_DECLARE_METATYPE(Zorv::Network::NETWORK_TECHNOLOGY)
Q_DECLARE_METATYPE(Zorv::Network::PASSWORD_PROTECTION_MODE)
Q_DECLARE_METATYPE(Zorv::Network::SIGNAL_LEVEL)
Q_DECLARE_METATYPE(Zorv::Network::STATE)
Q_DECLARE_METATYPE(Zorv::Network::WIFI_STATE)
Q_DECLARE_METATYPE(Zorv::Network::FIXED_STATE)
Q_DECLARE_METATYPE(Zorv::Network::APP_STATE)
Q_DECLARE_METATYPE(Zorv::Update::UPDATE_RESULT)
Q_DECLARE_METATYPE(Zorv::Update::UPDATE_TYPE)
Q_DECLARE_METATYPE(Zorv::Localization::LANGUAGE)
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)
Q_DECLARE_METATYPE(Zorv::Network::MESSAGE_KIND)
Q_DECLARE_METATYPE(Zorv::Network::MESSAGE_DIRECTION)
Q_DECLARE_METATYPE(Zorv::Network::MESSAGE_SENDING_STATUS)
Q_DECLARE_METATYPE(Zorv::Network::Messages::USSD_STATUS)
