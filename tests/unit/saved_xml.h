// What the saved XML files (progress and tutorial statistics) share: a document that parses,
// opening with the bare declaration the game writes (version 1.0, no encoding, not standalone).
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

inline testing::AssertionResult ParsesWithBareDeclaration(const std::string& text,
                                                          TiXmlDocument& doc) {
    doc.Parse(text.c_str());
    if (doc.Error()) return testing::AssertionFailure() << "does not parse: " << doc.ErrorDesc();
    const TiXmlDeclaration* declaration =
        doc.FirstChild() ? doc.FirstChild()->ToDeclaration() : nullptr;
    if (!declaration) return testing::AssertionFailure() << "no declaration first";
    if (std::string(declaration->Version()) != "1.0" || *declaration->Encoding() ||
        *declaration->Standalone()) {
        return testing::AssertionFailure() << "a declaration other than <?xml version=\"1.0\" ?>";
    }
    return testing::AssertionSuccess();
}
