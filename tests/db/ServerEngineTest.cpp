// What only the server can get wrong: its aborted transactions, two writers
// at once, and databases that are not registers of this program.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DbFixture.h"
#include "db/DatabaseConnection.h"
#include "db/QueryCursor.h"
#include "db/TableCursor.h"
#include "db/engine/EngineDatabase.h"
#include "db/engine/Workspace.h"

namespace veltra::db {
namespace {

class ServerEngineTest : public testing::DbTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(testing::requireTestServer().empty());
    DbTest::SetUp();
  }

  bool addCompany(DatabaseConnection& on, const char* code) {
    TableCursor azi(&on, "azi");
    azi.AddNew();
    azi.SetField("codice", code);
    azi.SetField("denom", "Azienda");
    return azi.Update();
  }
  // The whole numbers 1 to rows, one a row, in order.
  std::unique_ptr<QueryCursor> numbersUpTo(int rows) {
    auto query = std::make_unique<QueryCursor>(connection.get());
    query->SetSelect("n");
    query->SetFrom("generate_series(1, " + std::to_string(rows) + ") AS n");
    return query;
  }
  bool hasCompany(const std::string& code) {
    TableCursor azi(connection.get(), "azi");
    azi.SelectIndex("codice");
    return azi.Seek({&code, 1});
  }
};

INSTANTIATE_TEST_SUITE_P(Server, ServerEngineTest, ::testing::Values(testing::TestEngine::Server),
                         testing::engineName);

// The server's COMMIT of an aborted transaction rolls back without an error.
TEST_P(ServerEngineTest, ACommitAfterTheServerAbortedTheTransactionIsAFailure) {
  BulkTransaction transaction(*connection);
  ASSERT_TRUE(addCompany(*connection, "1"));
  EXPECT_FALSE(connection->EngineDatabase()->execute("SELECT 1 / 0"));
  EXPECT_FALSE(transaction.Commit());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text.rfind("Errore in chiusura della transazione\n\n", 0), 0u);
  EXPECT_FALSE(hasCompany("1"));
}

// Bulk work of two workstations goes one after the other: the second starts
// only when the first has committed, and then sees what the first wrote.
TEST_P(ServerEngineTest, SecondBulkWriterWaitsForTheFirst) {
  testing::RecordingPrompter otherPrompter;
  DatabaseConnection other(otherPrompter, path);
  ASSERT_TRUE(other.IsOpen());
  auto first = std::make_unique<BulkTransaction>(*connection);
  ASSERT_TRUE(addCompany(*connection, "1"));
  std::atomic<bool> secondBegan{false};
  bool secondSawTheFirst = false;
  std::thread second([&] {
    BulkTransaction transaction(other);
    secondBegan = true;
    TableCursor azi(&other, "azi");
    azi.SelectIndex("codice");
    const std::string code = "1";
    secondSawTheFirst = azi.Seek({&code, 1});
    addCompany(other, "2");
    transaction.Commit();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(secondBegan) << "the second writer went ahead of the first";
  EXPECT_TRUE(first->Commit());
  second.join();
  EXPECT_TRUE(secondSawTheFirst);
  EXPECT_TRUE(hasCompany("2"));
}

// A workstation waiting for another one's bulk work keeps calling its
// progress hook, so its window goes on painting; here the waiting one's hook
// is what lets the first finish, a few ticks into the wait.
TEST_P(ServerEngineTest, AWriterWaitingForTheLockKeepsCallingItsProgressHook) {
  testing::RecordingPrompter otherPrompter;
  DatabaseConnection other(otherPrompter, path);
  ASSERT_TRUE(other.IsOpen());
  auto first = std::make_unique<BulkTransaction>(*connection);
  ASSERT_TRUE(addCompany(*connection, "1"));
  constexpr int TicksBeforeTheFirstEnds = 5;
  int ticks = 0;
  other.EngineDatabase()->setProgressHook([&] {
    if (++ticks == TicksBeforeTheFirstEnds) {
      EXPECT_TRUE(first->Commit());
    }
  });
  BulkTransaction second(other);
  EXPECT_TRUE(second.Ok());
  EXPECT_GE(ticks, TicksBeforeTheFirstEnds);
  EXPECT_TRUE(addCompany(other, "2"));
  EXPECT_TRUE(second.Commit());
  EXPECT_TRUE(hasCompany("1"));
  EXPECT_TRUE(hasCompany("2"));
}

// A session the server ended (a restart, a network cut) is found out before
// the next command and opened again, so the command works as usual.
TEST_P(ServerEngineTest, ASessionTheServerEndedIsOpenedAgainBeforeTheNextCommand) {
  testing::RecordingPrompter otherPrompter;
  DatabaseConnection other(otherPrompter, path);
  ASSERT_TRUE(other.IsOpen());
  // Its statements, prepared on the old session, are gone with it.
  EXPECT_TRUE(addCompany(other, "2"));
  ASSERT_TRUE(connection->EngineDatabase()->execute(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
  EXPECT_TRUE(other.StillInPlace());
  EXPECT_TRUE(addCompany(other, "3"));
  EXPECT_TRUE(hasCompany("3"));
  EXPECT_TRUE(otherPrompter.messages.empty());
}

// Rows come from the server as it sends them. A statement run while some are
// still coming runs all the same, and the query goes on to its last row.
TEST_P(ServerEngineTest, AStatementRunWhileAQuerysRowsAreComingLeavesTheQueryWhole) {
  constexpr int Rows = 100000;
  const auto query = numbersUpTo(Rows);
  ASSERT_TRUE(query->Execute());
  ASSERT_TRUE(addCompany(*connection, "5"));
  EXPECT_TRUE(hasCompany("5"));
  int count = 0;
  std::string n;
  for (bool row = true; row; row = query->NextRow()) {
    ASSERT_TRUE(query->GetText(0, n));
    EXPECT_EQ(n, std::to_string(++count));
  }
  EXPECT_EQ(count, Rows);
  EXPECT_FALSE(query->Failed());
  EXPECT_TRUE(prompter.messages.empty());
}

// A session ended while a query's rows are coming: the rows stop with the
// sentence that says so, and the reader knows it did not see them all.
TEST_P(ServerEngineTest, ASessionEndedWhileAQuerysRowsAreComingIsAFailureOfTheRead) {
  constexpr int Rows = 2000000;
  const auto query = numbersUpTo(Rows);
  ASSERT_TRUE(query->Execute());
  testing::RecordingPrompter otherPrompter;
  DatabaseConnection other(otherPrompter, path);
  ASSERT_TRUE(other.EngineDatabase()->execute(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
  int count = 1;
  while (query->NextRow()) ++count;
  EXPECT_LT(count, Rows);
  EXPECT_TRUE(query->Failed());
  ASSERT_EQ(prompter.messages.size(), 1u);
  // The server says why as it ends the session, unless the session broke first.
  const std::string& told = prompter.messages[0].text;
  EXPECT_TRUE(told.ends_with("Il server del database ha interrotto il lavoro (SQLSTATE 57P01).") ||
              told.ends_with("La connessione al server del database si è interrotta: "
                             "l'operazione non è stata completata."))
      << told;
}

TEST_P(ServerEngineTest, OnlyARegisterOfThisProgramOpens) {
  engine::EngineStatus status;
  auto server = engine::EngineDatabase::open(path, status);
  ASSERT_TRUE(server) << status.text;
  ASSERT_TRUE(server->execute("DROP TABLE veltra_registro"));
  server.reset();
  EXPECT_FALSE(engine::EngineDatabase::open(path, status));
  EXPECT_NE(status.text.find("non è un database di questo programma"), std::string::npos)
      << status.text;
  EXPECT_FALSE(engine::EngineDatabase::create(path, status)) << "it holds tables";
  EXPECT_NE(status.text.find("contiene già delle tavole"), std::string::npos) << status.text;
}

// The office's backup: the server register as a new file that opens like any other.
TEST_P(ServerEngineTest, DuplicateCopiesTheRegisterIntoANewFileAndRepairIsRefused) {
  ASSERT_TRUE(addCompany(*connection, "4"));
  const auto workspace = engine::Workspace::forDatabase(path);
  const std::string copy = dir.file("copia.mdb");
  ASSERT_TRUE(workspace->compactDatabase(path, copy));
  DatabaseConnection file(prompter, copy);
  ASSERT_TRUE(file.IsOpen());
  TableCursor azi(&file, "azi");
  azi.SelectIndex("codice");
  const std::string code = "4";
  EXPECT_TRUE(azi.Seek({&code, 1}));
  engine::TableInfo mezzi;
  ASSERT_TRUE(file.EngineDatabase()->loadTable("mezzi", mezzi));
  ASSERT_EQ(mezzi.relations.size(), 1u);
  EXPECT_EQ(mezzi.relations[0].name, "mezzi_azi");

  engine::RepairReport report;
  bool modelBuilt = false;
  const auto buildModel = [&modelBuilt](const std::string&) {
    modelBuilt = true;
    return engine::EngineStatus::success();
  };
  const engine::EngineStatus refused = workspace->repairDatabase(path, buildModel, report);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(modelBuilt) << "no model register is made on the server's behalf";
  EXPECT_NE(refused.text.find("li ripara il server stesso"), std::string::npos) << refused.text;
}

TEST_P(ServerEngineTest, APasswordNeverShowsInTheLocator) {
  const std::string withPassword =
      "postgresql://ufficio:segreto@localhost/registro?sslmode=disable";
  EXPECT_TRUE(engine::EngineDatabase::carriesPassword(withPassword));
  EXPECT_TRUE(engine::EngineDatabase::carriesPassword(
      "postgresql://localhost/registro?user=ufficio&password=segreto"));
  EXPECT_FALSE(engine::EngineDatabase::carriesPassword("postgresql://ufficio@localhost/registro"));
  engine::EngineStatus status;
  EXPECT_FALSE(engine::EngineDatabase::open(
      "postgresql://ufficio:segreto@/registro?host=/nessuna/cartella", status));
  EXPECT_EQ(status.text.find("segreto"), std::string::npos) << status.text;
  EXPECT_EQ(status.kind, engine::FailureKind::ConnectionLost);
}

}  // namespace
}  // namespace veltra::db
