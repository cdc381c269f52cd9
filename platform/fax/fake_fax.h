#pragma once
// A fax service for tests: answers as the test says and counts the questions.
// It installs itself when made and puts the previous service back when destroyed.
#include "platform/fax/fax.h"

namespace plat::fax {

class FakeFaxService final : public FaxService {
public:
    FakeFaxService();
    ~FakeFaxService() override;
    FakeFaxService(const FakeFaxService&) = delete;
    FakeFaxService& operator=(const FakeFaxService&) = delete;

    bool installed = false;
    bool fails = false; // asking throws
    int asked = 0;

    bool isInstalled() override;

private:
    FaxService* previous_ = nullptr;
};

} // namespace plat::fax
