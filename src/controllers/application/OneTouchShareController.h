// Points the client at the hosted service that a one-touch share goes through.
#pragma once

#include "controllers/Controller.h"
#include "models/application/OneTouchShare.h"

namespace CorvaneClient
{

class COneTouchShareController : public CController<COneTouchShare>
{
public:
    explicit COneTouchShareController(CControllerManager& manager) : m_manager(manager) {}

    using COneTouchShare::SetOneTouchShare;

    // Chooses the service's server and account, unless a server has been chosen. The master-server view does the rest.
    void StartOneTouchShare();

private:
    void ChooseHostedService();

    CControllerManager& m_manager;
};

} // namespace CorvaneClient
