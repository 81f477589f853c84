#pragma once

namespace Corva {

class Project;

// What a new window gives its first project from the configuration: the default coordinate
// system and the last basemap (provider, a time-out of at least 1000 ms, the approximate
// datum warning; opacity 1, left disabled) and the lot label fonts of the default preset. The
// project stays unmodified.
void seedWindowDefaults(Project& project);

} // namespace Corva
