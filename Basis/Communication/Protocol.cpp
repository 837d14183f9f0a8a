#include "Basis/Communication/Protocol.h"

#include "Basis/Communication/SystemPeer.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

namespace Zorv {
namespace Communication {

Protocol::Protocol()
{
    repeatedLines_.SetWriter([this](char const* level, QString const& text) { WritePeerLine(level, text); });
}

Protocol::~Protocol()
{
    // The peer is no longer known here: what is left goes to the log itself.
    repeatedLines_.SetWriter({});
    repeatedLines_.Flush();
}

void Protocol::OnMessageReceived(ProtocolMessage& message)
{
    QString channel;
    try
    {
        message >> channel;
    }
    catch (SerializationException const&)
    {
        repeatedLines_.Write("ERROR", GetClassName() + ": Message is corrupted!!!");
        channel.clear();
    }
    bool handled = false;
    if (!MessageReceived.IsEmpty())
        MessageReceived(channel, message, handled);
}

void Protocol::WritePeerLine(char const* level, QString const& text)
{
    // The system's own peers could write the log themselves.
    PeerCredentials const peer = GetPeerCredentials();
    if (!peerLines_ || IsSystemPeer(peer))
    {
        ZORV_LOG(level, text);
        return;
    }
    peerLines_->Write(peer.Describe(), level, text);
}

QString Protocol::GetClassName() const
{
    return System::Type::GetShortName(typeid(*this));
}

} // namespace Communication
} // namespace Zorv
