// The '=' menu that toggles menu printing, path display and ctrl/Z processing.
#pragma once

// Runs until one of its exit keys.
void SettingsMenu();
