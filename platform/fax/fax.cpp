#include "platform/fax/fax.h"

#include <exception>

namespace plat::fax {

namespace {

// No fax backend on this computer.
class NoFaxService final : public FaxService {
public:
    bool isInstalled() override { return false; }
};

FaxService* installed = nullptr;

} // namespace

FaxService& current()
{
    static NoFaxService none;
    return installed ? *installed : none;
}

FaxService* install(FaxService* service)
{
    FaxService* previous = installed;
    installed = service;
    return previous;
}

bool isFaxServiceInstalled()
{
    try {
        return current().isInstalled();
    } catch (...) {
        return false;
    }
}

} // namespace plat::fax
