// A scripted machine for unit tests: records every platform event and answers
// through a test-chosen function.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scripted/betikli.h"

using betikli::json;

class Sahne : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kur(std::make_unique<betikli::Betikli>([this](const json& o, betikli::Tur t) {
      olaylar.push_back(o);
      return yanitla ? yanitla(o, t) : json::object();
    }));
  }

  // The events of one kind, in order.
  std::vector<json> olaylari(const std::string& ad) const {
    std::vector<json> s;
    for (const auto& o : olaylar)
      if (o.value("olay", "") == ad) s.push_back(o);
    return s;
  }

  std::vector<json> olaylar;
  std::function<json(const json&, betikli::Tur)> yanitla;
};
