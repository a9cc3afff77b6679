// Which tutorial prompts the player has seen, kept in "TutorialStats.xml" in the application
// folder as one attribute per prompt identity on the root element (1 = not shown yet,
// 0 = shown). Every call reads the file, changes it and replaces it whole; nothing is kept in
// memory, so the record survives quitting at any moment. Main thread only.
#pragma once

#include <string>

// Replaces the file with an empty record: every prompt is new again.
void ResetTutorialStats();

// Records value for the identity, starting a fresh record if the file is missing or unusable.
// An identity that cannot be an XML attribute name (the empty one included) is never recorded,
// so it cannot spoil the file for the others.
void SetTutorialState(const std::string& id, int value);

// True when the prompt has not been shown: its recorded value is not 0, or it is not recorded
// (and is then recorded as not shown). An identity that cannot be recorded is always new.
bool IsTutorialNew(const std::string& id);
