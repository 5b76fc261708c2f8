#include "pdv/location/via_cep_service.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/net/soup_http_client.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/build_paths.h"
#include "tools/standin-server/demo_dispatch.h"
#include "tools/standin-server/demo_folder.h"
#include "tools/standin-server/form_calls.h"

namespace pdv {
namespace via_cep_service_test {
namespace {

using namespace std::chrono_literals;
using standin::FormCalls;

// The lookup against the stand-in server's loopback HTTP, with the client's
// time limit on the harness's virtual time.
class ViaCepServiceTest : public test::SyncHarness {
 protected:
  // The scheduler pointer uses the aliasing constructor with an empty owner, so it points at time_
  // without owning or deleting it. The service must therefore not outlive the fixture.
  ViaCepService service() {
    return ViaCepService(std::make_shared<SoupHttpClient>(
                             std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_)),
                         FormCalls::postalCodeBaseUrl(*server_) + "/");
  }

  // The service is a temporary, and it lives until the end of the full expression. The await has
  // to stay in that same expression, or the lookup could still be running after its service is
  // destroyed.
  std::optional<ViaCepResult> lookup(const std::string& cep) {
    return await(service().lookup(cep));
  }

  // Paths come back in the order of the server's record, so a comparison with a whole vector also
  // proves that no extra request was made.
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server_->restRequests()) {
      paths.push_back(request.path);
    }
    return paths;
  }
};

TEST_F(ViaCepServiceTest, MaskedCodeIsLookedUpByItsDigitsAndReadsTheFourTexts) {
  // The reply is registered under the bare digits while the lookup gets "01310-100", so the test
  // passes when the mask is removed before the URL is built. The "ibge" key has no place in the
  // result and must not disturb the reading.
  FormCalls::servePostalCode(*server_, "01310100",
                             boost::json::object{{"cep", "01310-100"},
                                                 {"logradouro", "Avenida Paulista"},
                                                 {"bairro", "Bela Vista"},
                                                 {"localidade", "São Paulo"},
                                                 {"uf", "SP"},
                                                 {"ibge", "3550308"}});
  const auto result = lookup("01310-100");
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (ViaCepResult{"Avenida Paulista", "Bela Vista", "São Paulo", "SP"}));
  ASSERT_EQ(requestedPaths(), std::vector<std::string>{"/viacep/ws/01310100/json/"});
  EXPECT_EQ(server_->restRequests().at(0).method, "GET");
  EXPECT_TRUE(server_->restRequests().at(0).body.empty());
}

// The demo store answers for its customers' postal codes and for a few
// streets with no customer yet, the one the README suggests among them, so
// the run command's address form fills in without the public service.
TEST_F(ViaCepServiceTest, TheDemoAnswersForItsCustomersPostalCodesAndAFewMore) {
  // The expected addresses below depend on the demo's own customer file. If it could not be read,
  // the text would be empty and the JSON parse would throw, failing the test before any lookup.
  std::ifstream in(std::filesystem::path(standin::demoFolder()) / "customers.json");
  std::stringstream text;
  text << in.rdbuf();
  server_->setRows(ResourceType::customers, boost::json::parse(text.str()).as_array());
  standin::installDemoDispatch(*server_);
  // The first code resolves to Rua Treze de Maio here, not to the Avenida Paulista of the previous
  // test, because the demo answers from its own data. One code is written without the mask, and
  // 01305-001 sits one away from a known code to show that near matches give nothing.
  const struct {
    const char* cep;
    std::optional<ViaCepResult> expected;
  } cases[] = {
      {"01310-100", ViaCepResult{"Rua Treze de Maio", "Bela Vista", "São Paulo", "SP"}},
      {"01305-000", ViaCepResult{"Rua Augusta", "Consolação", "São Paulo", "SP"}},
      {"01311000", ViaCepResult{"Avenida Paulista", "Bela Vista", "São Paulo", "SP"}},
      {"04101-300", ViaCepResult{"Rua Vergueiro", "Vila Mariana", "São Paulo", "SP"}},
      {"01305-001", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lookup(c.cep), c.expected) << c.cep;
  }

  std::ifstream readme(test::sourceDir() / "README.md");
  std::stringstream readmeText;
  readmeText << readme.rdbuf();
  // This ties the README to the table above: changing the suggested code in one place without the
  // other breaks a test.
  EXPECT_NE(readmeText.str().find("CEP 01305-000"), std::string::npos)
      << "the README suggests a code the demo knows";
}

TEST_F(ViaCepServiceTest, CodesWithoutEightDigitsMakeNoRequest) {
  // Counted by digits these have seven, nine, none, none and seven. "01310-10" has eight
  // characters, so a check on the length of the raw text would wrongly let it through.
  for (const char* cep : {"0131010", "013101000", "", "abcdefgh", "01310-10"}) {
    EXPECT_EQ(lookup(cep), std::nullopt) << cep;
  }
  // Checked after the loop, so it covers all five codes at once: they are refused before anything
  // is sent.
  EXPECT_TRUE(server_->restRequests().empty());
}

TEST_F(ViaCepServiceTest, RepliesThatAreNotAnAddress) {
  // An empty expected value means no address, while a ViaCepResult{} means an address whose texts
  // are all empty. The warns flag tells a reply of the wrong shape, which is logged, from an
  // unknown code or an error status, which is not.
  struct Case {
    const char* name;
    boost::json::value body;
    unsigned status;
    std::optional<ViaCepResult> expected;
    bool warns;
  };
  // Missing and null texts become empty strings, but a text of another type rejects the whole
  // reply: "uf" as 35 gives nothing and a warning. The 400 case carries "erro" as false, which
  // does not say "not found", so there it is the status that leads to nothing.
  const std::vector<Case> cases{
      {"unknown code", boost::json::object{{"erro", true}}, 200, std::nullopt, false},
      // Only the JSON boolean says "not found"; anything else is read as an
      // address whose keys are missing.
      {"erro as text", boost::json::object{{"erro", "true"}}, 200, ViaCepResult{}, false},
      {"no district",
       boost::json::object{{"logradouro", "Rua A"}, {"localidade", "Campinas"}, {"uf", "SP"}}, 200,
       ViaCepResult{"Rua A", "", "Campinas", "SP"}, false},
      {"null street",
       boost::json::object{{"logradouro", nullptr}, {"localidade", "Campinas"}, {"uf", "SP"}}, 200,
       ViaCepResult{"", "", "Campinas", "SP"}, false},
      {"state as number", boost::json::object{{"localidade", "Campinas"}, {"uf", 35}}, 200,
       std::nullopt, true},
      {"list body", boost::json::array{1, 2}, 200, std::nullopt, true},
      {"text body", boost::json::value("oops"), 200, std::nullopt, true},
      {"bad request", boost::json::object{{"erro", false}}, 400, std::nullopt, false},
      {"server error", boost::json::object{}, 500, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The captured log carries over between cases. Without clearing it, the warning from "state as
    // number" would still be found in the later cases that expect silence.
    logs_.clear();
    FormCalls::servePostalCode(*server_, "13010000", c.body, c.status);
    EXPECT_EQ(lookup("13010-000"), c.expected);
    // Comparing against the flag also fails a case that logs a warning it should not.
    EXPECT_EQ(logs_.contains(spdlog::level::warn, "ViaCEP lookup failed: "), c.warns);
  }
}

TEST_F(ViaCepServiceTest, NoAnswerWithinThreeSecondsGivesNothing) {
  const boost::json::object body{{"logradouro", "Rua A"}, {"localidade", "Campinas"}, {"uf", "SP"}};
  // The delays of 2900 ms and 3100 ms enclose the three second limit from both sides, so moving
  // the limit by more than 100 ms either way fails one of the two halves.
  FormCalls::servePostalCode(*server_, "13010000", body, 200, 2900ms);
  EXPECT_TRUE(lookup("13010000")) << "an answer just inside the limit counts";

  // A second code keeps this late reply apart from the one already served for 13010000.
  FormCalls::servePostalCode(*server_, "13010001", body, 200, 3100ms);
  EXPECT_EQ(lookup("13010001"), std::nullopt);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "ViaCEP lookup failed: "));
  EXPECT_TRUE(logs_.contains("timeout"));
}

TEST_F(ViaCepServiceTest, UnreachableServiceGivesNothingAndWarns) {
  // The fixture's service() is bound to the running server, so this test builds its own against
  // loopback port 1, where no listener is expected. The failure then comes from the connection and
  // not from a reply.
  ViaCepService unreachable(std::make_shared<SoupHttpClient>(
                                std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_)),
                            "http://127.0.0.1:1");
  EXPECT_EQ(await(unreachable.lookup("13010000")), std::nullopt);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "ViaCEP lookup failed: "));
}

}  // namespace
}  // namespace via_cep_service_test
}  // namespace pdv
