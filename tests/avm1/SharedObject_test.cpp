// SharedObject.getLocal: data kept through the host between runs, the size limit, bad names and
// damaged files.
#include "engine/avm1/LocalFiles.h"
#include "engine/avm1/SharedObjects.h"
#include "engine/avm1/SolFile.h"
#include "tests/avm1/Avm1Fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// so = SharedObject.getLocal(name)
sw::ActionAssembler& open(sw::ActionAssembler& a, const char* name)
{
    a.push({"so", name, 1.0, "SharedObject"}).op(Op::GetVariable).push({"getLocal"}).op(Op::CallMethod);
    return a.op(Op::SetVariable);
}

} // namespace

TEST(SharedObject, DataSurvivesTheNextRun)
{
    FakeHost storage;
    {
        ScriptMovie first;
        sw::ActionAssembler a;
        open(a, "scores");
        path(a, "so", {"data"}).push({"best", 42.5}).op(Op::SetMember);
        path(a, "so", {"data"}).push({"name", "中文"}).op(Op::SetMember);
        path(a, "so", {"data"}).push({"list", "a", true, 2.0}).op(Op::InitArray).op(Op::SetMember);
        path(a, "so", {"data"}).push({"skipped"}).defineFunction("", {}, sw::ActionAssembler()).op(Op::SetMember);
        a.push({0.0}).push({"so"}).op(Op::GetVariable).push({"getSize"}).op(Op::CallMethod).push({0.0}).op(Op::Greater);
        a.op(Op::Trace);
        first.run(a);
        avm::flushSharedObjects(first.vm());
        EXPECT_EQ(first.host.traces, (std::vector<std::string>{"true"}));
        storage.sharedObjects = first.host.sharedObjects;
    }
    ScriptMovie second;
    second.host.sharedObjects = storage.sharedObjects;
    sw::ActionAssembler b;
    open(b, "scores");
    path(b, "so", {"data", "best"}).op(Op::Trace);
    path(b, "so", {"data", "name"}).op(Op::Trace);
    path(b, "so", {"data", "list", "length"}).op(Op::Trace);
    path(b, "so", {"data", "list", "1"}).op(Op::Trace);
    path(b, "so", {"data", "skipped"}).op(Op::TypeOf).op(Op::Trace);
    b.push({"bad", "a/../b", 1.0, "SharedObject"}).op(Op::GetVariable).push({"getLocal"}).op(Op::CallMethod);
    b.op(Op::SetVariable);
    path(b, "bad", {}).op(Op::Trace);
    EXPECT_EQ(second.run(b), (std::vector<std::string>{"42.5", "中文", "2", "a", "undefined", "null"}));
}

TEST(SharedObject, FlushRefusesMoreThanTheLimit)
{
    // so.data.big = a 120 KB string (two halves: a push holds less); so.onStatus = function(info) { trace(info.code) };
    // trace(so.flush())
    ScriptMovie movie;
    sw::ActionAssembler a;
    open(a, "big");
    path(a, "so", {"data"}).push({"big"}).push({std::string(60 * 1024, 'x')}).push({std::string(60 * 1024, 'y')});
    a.op(Op::Add2).op(Op::SetMember);
    sw::ActionAssembler onStatus;
    onStatus.push({"info"}).op(Op::GetVariable).push({"code"}).op(Op::GetMember).op(Op::Trace);
    path(a, "so", {}).push({"onStatus"}).defineFunction("", {"info"}, onStatus).op(Op::SetMember);
    a.push({0.0, "so"}).op(Op::GetVariable).push({"flush"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"SharedObject.Flush.Failed", "false"}));
    EXPECT_TRUE(movie.host.sharedObjects.empty());
}

TEST(SharedObject, DamagedFilesAreRefused)
{
    ScriptMovie movie;
    movie.run(sw::ActionAssembler());
    avm::Object* data = movie.vm().newObject();
    movie.vm().setMember(avm::Value::object(data), "n", avm::Value::number(1));
    movie.vm().setMember(avm::Value::object(data), "s", movie.vm().str("text"));
    std::vector<std::uint8_t> good = avm::encodeSol(movie.vm(), "x", data);
    ASSERT_TRUE(avm::decodeSol(movie.vm(), good).ok());
    for (std::size_t cut = 0; cut + 1 < good.size(); ++cut) {
        std::vector<std::uint8_t> shorter(good.begin(), good.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(avm::decodeSol(movie.vm(), shorter).ok()) << cut;
    }
    std::vector<std::uint8_t> wrongType = good;
    wrongType[wrongType.size() - 7] = 0x7F;
    EXPECT_FALSE(avm::decodeSol(movie.vm(), wrongType).ok());
}

TEST(SharedObject, FilesLiveBelowTheHostsFolder)
{
    struct Case {
        const char* folder;
        const char* localPath;
        const char* file;
    };
    const Case cases[] = {
        {"/data/so", "", "/data/so/localhost/games/run.swf/scores.sol"},
        {"/data/so", "/", "/data/so/localhost/scores.sol"},
        {"/data/so", "/games", "/data/so/localhost/games/scores.sol"},
        {"/data/so", "/games/../..", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(avm::sharedObjectFile(c.folder, "file:///games/run.swf", c.localPath, "scores"), c.file)
            << c.localPath;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string file = avm::sharedObjectFile(dir.path().toStdString(), "file:///a/b.swf", "", "x");
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(avm::writeSharedObjectFile(file, bytes));
    EXPECT_EQ(avm::readSharedObjectFile(file), bytes);
    EXPECT_TRUE(avm::writeSharedObjectFile(file, {}));
    EXPECT_FALSE(avm::readSharedObjectFile(file).has_value());
}
