// The vault's fixed texts, in GBK bytes, each used as its bytes without a terminator. They are written
// as escaped bytes so that no editor or compiler setting can turn them into another encoding.
#pragma once

#include <string_view>

namespace vault {

// "青松明月2.7keptbyqrw！Rainy on 1997.3.25", 40 bytes: the cipher key starts with it.
inline constexpr std::string_view keyPrefix{
    "\xc7\xe0\xcb\xc9\xc3\xf7\xd4\xc2"
    "2.7keptbyqrw"
    "\xa3\xa1"
    "Rainy on 1997.3.25",
    40};

// "秋风吹落叶，满地都是金黄色梦想。", 32 bytes: the cipher key ends with it.
inline constexpr std::string_view keySuffix{
    "\xc7\xef\xb7\xe7\xb4\xb5\xc2\xe4\xd2\xb6\xa3\xac\xc2\xfa\xb5\xd8\xb6\xbc\xca\xc7\xbd\xf0\xbb\xc6\xc9\xab\xc3"
    "\xce\xcf\xeb\xa1\xa3",
    32};

// "明天早上记得去买新鲜牛奶呀", 26 bytes: what the verifier entry deciphers to under the right password.
inline constexpr std::string_view verifierText{
    "\xc3\xf7\xcc\xec\xd4\xe7\xc9\xcf\xbc\xc7\xb5\xc3\xc8\xa5\xc2\xf2\xd0\xc2\xcf\xca\xc5\xa3\xc4\xcc\xd1\xbd", 26};

// "关于学校收费补课": the verifier file's one section.
inline constexpr std::string_view verifierSection{"\xb9\xd8\xd3\xda\xd1\xa7\xd0\xa3\xca\xd5\xb7\xd1\xb2\xb9\xbf\xce",
                                                  16};

// "为啥教育局纵容学校乱补课": the verifier file's one key.
inline constexpr std::string_view verifierKey{
    "\xce\xaa\xc9\xb6\xbd\xcc\xd3\xfd\xbe\xd6\xd7\xdd\xc8\xdd\xd1\xa7\xd0\xa3\xc2\xd2\xb2\xb9\xbf\xce", 24};

static_assert(keyPrefix.size() == 40 && keySuffix.size() == 32 && verifierText.size() == 26);
static_assert(verifierSection.size() == 16 && verifierKey.size() == 24);

}  // namespace vault
