/*
 * Settles proxy use once, when the client is built, and hands free-standing GETs to the engine's
 * NetSystem.
 */
#include "platform/net/NetSystem.h"

#include "platform/engine/Application.h"

namespace rifle {

RIFLEMAN_SYSTEM(NetSystem);

namespace {
HttpLimits DefaultLimits() {
    HttpLimits l;
    l.useProxyVariables = !Application::IsHeadless();
    return l;
}
}  // namespace

NetSystem::NetSystem() : client_(DefaultLimits()) {}

std::shared_ptr<HttpDownload> StartHttpGet(const std::string& url) {
    if (NetSystem* net = GetSystem<NetSystem>()) return net->client().Start(url);
    // Callers still get a download to wait on and check.
    return HttpClient::Failed(url, "no network service");
}

}  // namespace rifle
