#pragma once
// The fake fiscal signer (tools/fake-fiscal-cli, see its main.cpp for the
// scenario's form) installed at the signer's path.

#include "tests/pdv/install/fake_companion_program.h"

namespace pdv::test {

class FakeFiscalCli : public FakeCompanionProgram {
 public:
  FakeFiscalCli() : FakeCompanionProgram("FiscalCli", PDV_FAKE_FISCAL_CLI_PATH) {}
};

}  // namespace pdv::test
