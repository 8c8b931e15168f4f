#pragma once

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

/** Every test of a program with HOME in one temporary folder: register it once per program with
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests). */
class TemporaryHomeForAllTests final : public ::testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<ScopedTemporaryHome>(); }
    void TearDown() override { home.reset(); }

    /** The folder of the running tests. */
    static const ScopedTemporaryHome& get() { return *home; }

private:
    static inline std::unique_ptr<ScopedTemporaryHome> home;
};
