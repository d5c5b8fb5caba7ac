#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace velumo::test;
using sw::Op;

namespace {

// One value written in a step: a number, `u` for undefined, anything else text.
sw::PushItem item(const std::string& token)
{
    if (token == "u")
        return sw::Undefined{};
    char* end = nullptr;
    double number = std::strtod(token.c_str(), &end);
    if (!token.empty() && end == token.c_str() + token.size())
        return number;
    return token;
}

// Writes a script on the variable `a` from steps separated by ";":
//   new N        a = new Array(N)          list x y ..  a = [x, y, ...]
//   object       a = new Object()          set K V      a[K] = V
//   flags K F    ASSetPropFlags(a, K, F)   delete K     delete a[K]
//   call M x ..  trace(a.M(x, ...))        apply M x .. trace(Array.prototype.M.apply(a, [x, ...]))
//   keys         trace the for-in names, the first one seen first, each followed by ","
//   show         trace(a.join()) ... as "join/length"
sw::ActionAssembler script(const std::string& steps)
{
    sw::ActionAssembler a;
    std::stringstream all(steps);
    std::string step;
    int loops = 0;
    while (std::getline(all, step, ';')) {
        std::stringstream words(step);
        std::string verb;
        words >> verb;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        if (verb == "new") {
            a.push({"a", item(rest.at(0)), 1.0, "Array"}).op(Op::NewObject).op(Op::SetVariable);
        } else if (verb == "list") {
            a.push({"a"});
            for (auto it = rest.rbegin(); it != rest.rend(); ++it)
                a.push({item(*it)});
            a.push({double(rest.size())}).op(Op::InitArray).op(Op::SetVariable);
        } else if (verb == "object") {
            a.push({"a", 0.0, "Object"}).op(Op::NewObject).op(Op::SetVariable);
        } else if (verb == "set") {
            a.push({"a"}).op(Op::GetVariable).push({item(rest.at(0)), item(rest.at(1))}).op(Op::SetMember);
        } else if (verb == "flags") {
            a.push({0.0, item(rest.at(1)), rest.at(0), "a"}).op(Op::GetVariable);
            a.push({4.0, "ASSetPropFlags"}).op(Op::CallFunction).op(Op::Pop);
        } else if (verb == "delete") {
            a.push({"a"}).op(Op::GetVariable).push({item(rest.at(0))}).op(Op::Delete).op(Op::Pop);
        } else if (verb == "call" || verb == "apply") {
            std::string method = rest.at(0);
            for (std::size_t i = rest.size(); i-- > 1;)
                a.push({item(rest[i])});
            if (verb == "call") {
                a.push({double(rest.size() - 1), "a"}).op(Op::GetVariable).push({method}).op(Op::CallMethod);
            } else {
                a.push({double(rest.size() - 1)}).op(Op::InitArray).push({"a"}).op(Op::GetVariable);
                a.push({2.0, "Array"}).op(Op::GetVariable).push({"prototype"}).op(Op::GetMember);
                a.push({method}).op(Op::GetMember).push({"apply"}).op(Op::CallMethod);
            }
            a.op(Op::Trace);
        } else if (verb == "keys") {
            std::string next = "next" + std::to_string(loops);
            std::string done = "done" + std::to_string(loops++);
            a.push({"out", ""}).op(Op::SetVariable);
            a.push({"a"}).op(Op::GetVariable).op(Op::Enumerate2);
            a.label(next).storeRegister(0).push({sw::Null{}}).op(Op::Equals2).ifTrue(done);
            a.push({"out", "out"}).op(Op::GetVariable).push({sw::Reg{0}}).op(Op::Add2);
            a.push({","}).op(Op::Add2).op(Op::SetVariable).jump(next);
            a.label(done).push({"out"}).op(Op::GetVariable).op(Op::Trace);
        } else if (verb == "show") {
            a.push({0.0, "a"}).op(Op::GetVariable).push({"join"}).op(Op::CallMethod);
            a.push({"/"}).op(Op::Add2).push({"a"}).op(Op::GetVariable).push({"length"}).op(Op::GetMember);
            a.op(Op::Add2).op(Op::Trace);
        } else {
            ADD_FAILURE() << "unknown step " << verb;
        }
    }
    return a;
}

struct ArrayCase {
    const char* name;
    const char* steps;
    std::vector<std::string> expected;
};

class ArrayProperties : public ::testing::TestWithParam<ArrayCase> { };

TEST_P(ArrayProperties, AsTheReferenceHasThem)
{
    const auto& c = GetParam();
    EXPECT_EQ(traces(script(c.steps)), c.expected);
}

// Elements are properties: for-in lists them with the others, the last made first; a gap is no
// property; `length` is a number of its own.
INSTANTIATE_TEST_SUITE_P(Storage, ArrayProperties,
    ::testing::Values(ArrayCase{"literalNewestFirst", "list 1 2 3; keys", {"2,1,0,"}},
        ArrayCase{"madeOutOfOrder", "new 16; set 1 u; set 0 x; set foo y; set 5 z; keys", {"5,foo,0,1,"}},
        ArrayCase{"namedBetweenElements", "list 1; set foo 2; call push 3; keys", {"2", "1,foo,0,"}},
        ArrayCase{"gapsAreNoProperties", "new 3; set 2 x; keys; show", {"2,", "undefined,undefined,x/3"}},
        ArrayCase{"negativeLength", "new -1; show", {"/-1"}},
        ArrayCase{"hugeLengthCostsNothing", "new 4294967295; set 0 x; set 4294967294 y; keys; call pop; keys",
            {"4294967294,0,", "y", "0,"}},
        ArrayCase{"shorterLengthDeletes", "list 1 2 3 4; set length 2; keys; show", {"1,0,", "1,2/2"}},
        ArrayCase{"shorterLengthKeepsUndeletable", "list 1 2 3; flags 2 2; set length 1; keys", {"2,0,"}},
        ArrayCase{"longerLengthAddsNoElements", "list 1; set length 3; keys; show", {"0,", "1,undefined,undefined/3"}},
        ArrayCase{"deleteLastKeepsLength", "list 1 2 3; delete 2; keys; show", {"1,0,", "1,2,undefined/3"}},
        ArrayCase{"deleteMiddleThenRefill", "list 1 2 3; delete 1; set 1 b; keys; show", {"1,2,0,", "1,b,3/3"}},
        ArrayCase{"flagsHideAnElement", "list 1 2 3; flags 1 1; keys", {"2,0,"}}),
    [](const auto& info) { return info.param.name; });

// reverse and shift delete the elements and make them anew: an element that cannot be deleted
// keeps its place, a read-only one its value, a hidden one that was deleted shows again.
INSTANTIATE_TEST_SUITE_P(ReverseAndShift, ArrayProperties,
    ::testing::Values(ArrayCase{"reverseOdd", "list 1 2 3 4 5; call reverse; keys", {"5,4,3,2,1", "3,1,4,0,2,"}},
        ArrayCase{"reverseFillsGaps", "new 6; set 2 2; set 3 3; set 5 5; call reverse; keys",
            {"5,undefined,3,2,undefined,undefined", "3,2,4,1,5,0,"}},
        ArrayCase{"reverseMiddleGapStays", "new 7; set 6 4; call reverse; keys",
            {"4,undefined,undefined,undefined,undefined,undefined,undefined", "4,2,5,1,6,0,"}},
        ArrayCase{"reverseUndeletable", "list 1 2 3 4 5; flags 1 2; call reverse; keys", {"5,4,3,2,1", "3,4,0,2,1,"}},
        ArrayCase{
            "reverseReadOnlyUndeletable", "list 1 2 3 4 5; flags 0 6; call reverse; keys", {"1,4,3,2,1", "3,1,4,2,0,"}},
        ArrayCase{
            "reverseHiddenShowsAgain", "list 1 2 3 4 5; flags 0 1; call reverse; keys", {"5,4,3,2,1", "3,1,4,0,2,"}},
        ArrayCase{"shiftRemakesInOrder", "list 1 2 3; call shift; keys; show", {"1", "1,0,", "2,3/2"}},
        ArrayCase{"shiftFillsGaps", "new 5; set 4 4; call shift; keys", {"undefined", "3,2,1,0,"}},
        ArrayCase{"shiftUndeletable", "list 1 2 3; flags 1 2; call shift; keys", {"1", "0,1,"}},
        ArrayCase{"shiftUndeletableLast", "list 1 2 3; flags 2 2; call shift; keys; show", {"1", "1,0,2,", "2,3/2"}},
        ArrayCase{"shiftReadOnly", "list 1 2 3; flags 0 6; call shift; show", {"1", "1,3/2"}},
        ArrayCase{"shiftEmpty", "list; call shift; show", {"undefined", "/0"}}),
    [](const auto& info) { return info.param.name; });

// The methods work on any object with a length and numbered properties.
INSTANTIATE_TEST_SUITE_P(ArrayLikes, ArrayProperties,
    ::testing::Values(ArrayCase{"push", "object; set length 1; set 0 a; apply push b c; apply join", {"3", "a,b,c"}},
        ArrayCase{"pop", "object; set length 2; set 0 a; set 1 b; apply pop; keys", {"b", "0,length,"}},
        ArrayCase{"reverse", "object; set length 3; set 0 a; set 2 c; apply reverse; apply join",
            {"[object Object]", "c,undefined,a"}},
        ArrayCase{"sort", "object; set length 3; set 0 c; set 1 a; set 2 b; apply sort; apply join",
            {"[object Object]", "a,b,c"}},
        ArrayCase{"slice", "object; set length 2; set 0 a; set 1 b; apply slice 1", {"b"}},
        ArrayCase{
            "splice", "object; set length 3; set 0 a; set 1 b; set 2 c; apply splice 0 1; apply join", {"a", "b,c"}},
        // sortOn with no argument gives undefined; with undefined it sorts by that name.
        ArrayCase{"sortOnNothing", "list 2 1; call sortOn", {"undefined"}},
        ArrayCase{"sortOnUndefined", "list 2 1; call sortOn u", {"1,2"}}),
    [](const auto& info) { return info.param.name; });

// Equal elements of a short array end where the reference puts them (the last of the largest
// goes to the end first): the order shows with CASEINSENSITIVE.
INSTANTIATE_TEST_SUITE_P(SortOrder, ArrayProperties,
    ::testing::Values(ArrayCase{"equalPairsKept", "list hello HELLO TeSt test; call sort 1", {"hello,HELLO,TeSt,test"}},
        ArrayCase{"equalPairSwapped", "list TeSt hello HELLO test; call sort 1", {"HELLO,hello,TeSt,test"}},
        ArrayCase{"descending", "list d c a b; call sort 2", {"d,c,b,a"}},
        ArrayCase{"numbers", "list 3 1 2; call sort 16", {"1,2,3"}}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Arrays, AccessorOnAnElementIsNotCalledByMethods)
{
    // a = [1, 2, 3]; a.addProperty("2", function () { return 10; }, null); trace(a[2]); trace(a.pop())
    sw::ActionAssembler getter;
    getter.push({10.0}).op(Op::Return);
    sw::ActionAssembler a = script("list 1 2 3");
    a.push({sw::Null{}}).defineFunction("", {}, getter).push({"2", 3.0, "a"}).op(Op::GetVariable);
    a.push({"addProperty"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"a"}).op(Op::GetVariable).push({"2"}).op(Op::GetMember).op(Op::Trace);
    a.push({0.0, "a"}).op(Op::GetVariable).push({"pop"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"10", "3"}));
}

TEST(Arrays, HugeLengthStaysWithinTheLimits)
{
    // a = new Array(4294967295); trace(a.join().length): the join stops at the interpreter's
    // element limit instead of building four billion separators.
    avm::ScriptLimits limits;
    limits.maxElements = 1000;
    ScriptMovie movie(8, limits);
    sw::ActionAssembler a = script("new 4294967295");
    a.push({0.0, "a"}).op(Op::GetVariable).push({"join"}).op(Op::CallMethod).push({"length"}).op(Op::GetMember);
    a.op(Op::Trace);
    a.push({"a"}).op(Op::GetVariable).push({"length"}).op(Op::GetMember).op(Op::Trace);
    // Methods that rewrite every element leave it as it is.
    a.raw(script("set 0 x; call reverse; keys; call shift; keys; call sort; keys").bytes());
    auto lines = movie.run(a);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_LT(std::stoul(lines[0]), 1100u);
    EXPECT_EQ(lines[1], "4294967295");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
        (std::vector<std::string>{"0,", "undefined", "0,", lines[2], "0,"}));
}

TEST(Arrays, SortOnComparesOnlyOwnStoredFields)
{
    // o1 = {name: "o1"}; o1.__proto__ = {order: 1}; o2 = {name: "o2", order: 2};
    // o3 = {name: "o3"}; o3.addProperty("order", function () { trace("getter"); return 0; }, null);
    // a = [o1, o2, o3]; a.sortOn("order", Array.NUMERIC); trace names.
    // Inherited and getter fields read as undefined, which sorts after "2" as text.
    sw::ActionAssembler getter;
    getter.push({"getter"}).op(Op::Trace).push({0.0}).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o1", "name", "o1", 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"o1"}).op(Op::GetVariable).push({"__proto__", "order", 1.0, 1.0}).op(Op::InitObject).op(Op::SetMember);
    a.push({"o2", "name", "o2", "order", 2.0, 2.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"o3", "name", "o3", 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({sw::Null{}}).defineFunction("", {}, getter).push({"order", 3.0, "o3"}).op(Op::GetVariable);
    a.push({"addProperty"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"a", "o3"}).op(Op::GetVariable).push({"o2"}).op(Op::GetVariable).push({"o1"}).op(Op::GetVariable);
    a.push({3.0}).op(Op::InitArray).op(Op::SetVariable);
    a.push({16.0, "order", 2.0, "a"}).op(Op::GetVariable).push({"sortOn"}).op(Op::CallMethod).op(Op::Pop);
    for (double i : {0.0, 1.0, 2.0})
        a.push({"a"}).op(Op::GetVariable).push({i}).op(Op::GetMember).push({"name"}).op(Op::GetMember).op(Op::Trace);
    auto lines = traces(a);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "o2");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "o1"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "getter"), lines.end());
}

TEST(Arrays, GapsReadThroughThePrototypeChain)
{
    // a = new Array(3); a[1] = "own"; trace(a); Array.prototype[0] = "proto"; trace(a);
    // Object.prototype.__resolve = function (name) { return "resolved"; }; trace(a)
    sw::ActionAssembler resolver;
    resolver.push({"resolved"}).op(Op::Return);
    sw::ActionAssembler a = script("new 3; set 1 own; show");
    a.push({"Array"}).op(Op::GetVariable).push({"prototype"}).op(Op::GetMember).push({0.0, "proto"}).op(Op::SetMember);
    a.raw(script("show").bytes());
    a.push({"Object"}).op(Op::GetVariable).push({"prototype"}).op(Op::GetMember).push({"__resolve"});
    a.defineFunction("", {"name"}, resolver).op(Op::SetMember);
    a.raw(script("show").bytes());
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"undefined,own,undefined/3", "proto,own,undefined/3", "proto,own,resolved/3"}));
}

TEST(Arrays, ReverseWithinTheHeapLimitOrKeepingTheVector)
{
    // a = [0 .. 4999]; a.reverse(); trace(a[0]); the first for-in name shows how it was done:
    // as the reference (pairs made anew, the last made is 2500) within the heap limit, or in
    // place (still index order) when naming every element would pass it. The tight limit
    // still holds the names the for-in lists, as the heap is measured at every action.
    std::string steps = "list";
    for (int i = 0; i < 5000; ++i)
        steps += " " + std::to_string(i);
    sw::ActionAssembler a = script(steps);
    a.push({0.0, "a"}).op(Op::GetVariable).push({"reverse"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"a"}).op(Op::GetVariable).push({0.0}).op(Op::GetMember).op(Op::Trace);
    a.push({"a"}).op(Op::GetVariable).op(Op::Enumerate2).push({"first"}).op(Op::StackSwap).op(Op::SetVariable);
    a.label("drain").push({sw::Null{}}).op(Op::Equals2).ifTrue("done").jump("drain").label("done");
    a.push({"first"}).op(Op::GetVariable).op(Op::Trace);
    for (bool tight : {false, true}) {
        ScriptMovie movie;
        if (tight)
            movie.vm().limits().maxHeapBytes = movie.vm().heap().liveBytes() + 600000;
        EXPECT_EQ(movie.run(a), (std::vector<std::string>{"4999", tight ? "4999" : "2500"})) << tight;
    }
}
