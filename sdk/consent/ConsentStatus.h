/*
 * Names the consent states; the desktop form stores ConsentStatus by number, so renumbering would
 * change what saved files mean.
 */
#pragma once

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

}  // namespace sdk
