#include "platform/fax/fake_fax.h"

#include <stdexcept>

namespace plat::fax {

FakeFaxService::FakeFaxService() : previous_(install(this)) {}

FakeFaxService::~FakeFaxService()
{
    install(previous_);
}

bool FakeFaxService::isInstalled()
{
    ++asked;
    if (fails)
        throw std::runtime_error("fax service cannot be asked");
    return installed;
}

} // namespace plat::fax
