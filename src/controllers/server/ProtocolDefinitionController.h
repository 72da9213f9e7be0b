// Fills a protocol definition: the client's own from a table, the server's from the negotiation.
#pragma once

#include "controllers/Controller.h"
#include "models/server/ProtocolDefinition.h"

namespace CorvaneClient
{

class CProtocolDefinitionController : public CController<CProtocolDefinition>
{
public:
    using CProtocolDefinition::AddFeature;
    using CProtocolDefinition::AddMessage;
    using CProtocolDefinition::AddMessageWithCodecs;
    using CProtocolDefinition::Reset;
    using CProtocolDefinition::SetApplicationVersion;
    using CProtocolDefinition::SetFromXml;
    using CProtocolDefinition::SetPlatform;

    // Declares everything that this client supports.
    void FillClientDefinition();
};

} // namespace CorvaneClient
