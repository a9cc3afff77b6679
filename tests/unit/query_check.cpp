// Every unit test runs with the scene's checking mode on: each sphere and segment query is
// answered again by the plain walk over the whole list, and a difference fails the test that
// made the query.
#include "engine/scene_graph.h"

#include <gtest/gtest.h>

namespace {

void FailOnMismatch(const char* description) { ADD_FAILURE() << description; }

class QueryCheck : public testing::Environment {
public:
    void SetUp() override { SceneGraph3D::CheckQueries(FailOnMismatch); }
    void TearDown() override { SceneGraph3D::CheckQueries(nullptr); }
};

testing::Environment* const g_queryCheck = testing::AddGlobalTestEnvironment(new QueryCheck);

}  // namespace
