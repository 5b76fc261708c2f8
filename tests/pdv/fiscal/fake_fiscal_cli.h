#pragma once
// The fake fiscal signer (tools/fake-fiscal-cli, see its main.cpp for the
// scenario's form) installed at the signer's path.

#include "tests/pdv/install/fake_companion_program.h"
#include "tests/support/build_paths.h"

namespace pdv::test {

class FakeFiscalCli : public FakeCompanionProgram {
 public:
  FakeFiscalCli() : FakeCompanionProgram("FiscalCli", pdv::test::fakeFiscalCliProgram()) {}
};

}  // namespace pdv::test
