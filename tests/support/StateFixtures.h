#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Host state fixtures written out by hand from the state element's definition: tag, version,
    preset name, then the 68 normalised values in table order, each the float widened to
    double with up to 20 significant digits. */
namespace StateFixtures
{
/** A fresh plug-in: every parameter at its default ("bendrange" 11 of 0..11 is 1, "transp"
    2 of 0..4 is 0.5; 0.9, 0.3 and 0.91 are the nearest floats). */
inline const std::string defaultState =
    "<KESMAR pluginVersion=\"1.5.51\" presetName=\"Preset\""
    " vco1_coarse=\"0.5\" vco1_fine=\"0.5\" vco1_modDep=\"0.5\" vco1_pw=\"0.5\" vco1_modSource=\"0\""
    " vco2_coarse=\"0.5\" vco2_fine=\"0.5\" vco2_modDep=\"0.5\" vco2_pw=\"0.5\" vco2_modSource=\"0\""
    " osc_sync=\"0\" subosc_waveform=\"1\""
    " vcf_cf=\"1\" vcf_reso=\"0\" vcf_mod=\"0.5\" vcf_lphp=\"0\" vcf_modSource=\"0\" vcf_bpSwitch=\"0\""
    " vcf_vco1=\"1\" vcf_vco2=\"0.5\" vcf_sub=\"0.5\""
    " env1_atk=\"0\" env1_dec=\"0.5\" env1_sus=\"0.89999997615814208984\" env1_velo=\"0\""
    " env2_atk=\"0\" env2_dec=\"0.5\" env2_sus=\"0.89999997615814208984\" env2_velo=\"0\""
    " lfo_rate=\"0.30000001192092895508\" lfo_phase=\"0\""
    " delay_time=\"0.30000001192092895508\" delay_mod=\"0\" delay_fb=\"0.5\" delay_hp=\"0\" delay_lp=\"1\""
    " delay_mix=\"0.5\" delay_sync=\"0\" delay_onoff=\"0\" delay_modSource=\"0\""
    " out_pan=\"0.5\" out_vol=\"0.91000002622604370117\""
    " bendrange=\"1\" notepriority=\"0\""
    " cmode_reTrig=\"0\" cmode_filtTrk=\"1\" cmode_lfoReset=\"0\""
    " midiMod_source1=\"0\" midiMod_source2=\"0\" midiMod_target1=\"0\" midiMod_target2=\"0\""
    " cc1_menu=\"0\" cc2_menu=\"0\" midiMod_dep1=\"0.5\" midiMod_dep2=\"0.5\""
    " transp=\"0.5\" porta_onoff=\"0\" porta_time=\"0\""
    " delay_pan=\"0.5\" out_drive=\"0\" out_limiter=\"1\""
    " rnd_onoff_vco1=\"1\" rnd_onoff_vco2=\"1\" rnd_onoff_vcf=\"1\" rnd_onoff_env1=\"1\" rnd_onoff_env2=\"1\""
    " rnd_onoff_lfo=\"1\" rnd_onoff_delay=\"1\"/>";

/** The preset name of the edited state: quotes, ampersand, angle brackets, apostrophe, a line
    break, a tab and non-ASCII characters. */
inline juce::String awkwardName()
{
    return juce::CharPointer_UTF8 ("Bass \"Deep\" & <Dark> 'one'\ntwo\t\xc3\xb6 \xe2\x82\xac");
}

/** The edits of the edited state, as (index, normalised value set). */
inline const std::pair<int, float> edits[] {
    { 0, 0.1f },          // vco1_coarse
    { 16, 0.6f },         // vcf_modSource: a step parameter, snaps to 1
    { 21, 1.0e-5f },      // env1_atk: written with an exponent
    { 29, 1.0f / 3.0f },  // lfo_rate
    { 41, 0.123456789f }, // out_vol
    { 42, 0.5f },         // bendrange 5.5
    { 51, 1.0f },         // cc1_menu 127
    { 55, 0.75f },        // transp 3
    { 58, 0.0f },         // delay_pan
    { 60, 0.0f },         // out_limiter
};

inline const std::string editedState =
    "<KESMAR pluginVersion=\"1.5.51\""
    " presetName=\"Bass &quot;Deep&quot; &amp; &lt;Dark&gt; 'one'&#10;two&#9;&#246; &#8364;\""
    " vco1_coarse=\"0.10000000149011611938\" vco1_fine=\"0.5\" vco1_modDep=\"0.5\" vco1_pw=\"0.5\" vco1_modSource=\"0\""
    " vco2_coarse=\"0.5\" vco2_fine=\"0.5\" vco2_modDep=\"0.5\" vco2_pw=\"0.5\" vco2_modSource=\"0\""
    " osc_sync=\"0\" subosc_waveform=\"1\""
    " vcf_cf=\"1\" vcf_reso=\"0\" vcf_mod=\"0.5\" vcf_lphp=\"0\" vcf_modSource=\"1\" vcf_bpSwitch=\"0\""
    " vcf_vco1=\"1\" vcf_vco2=\"0.5\" vcf_sub=\"0.5\""
    " env1_atk=\"9.9999997473787516356e-06\" env1_dec=\"0.5\" env1_sus=\"0.89999997615814208984\" env1_velo=\"0\""
    " env2_atk=\"0\" env2_dec=\"0.5\" env2_sus=\"0.89999997615814208984\" env2_velo=\"0\""
    " lfo_rate=\"0.3333333432674407959\" lfo_phase=\"0\""
    " delay_time=\"0.30000001192092895508\" delay_mod=\"0\" delay_fb=\"0.5\" delay_hp=\"0\" delay_lp=\"1\""
    " delay_mix=\"0.5\" delay_sync=\"0\" delay_onoff=\"0\" delay_modSource=\"0\""
    " out_pan=\"0.5\" out_vol=\"0.12345679104328155518\""
    " bendrange=\"0.5\" notepriority=\"0\""
    " cmode_reTrig=\"0\" cmode_filtTrk=\"1\" cmode_lfoReset=\"0\""
    " midiMod_source1=\"0\" midiMod_source2=\"0\" midiMod_target1=\"0\" midiMod_target2=\"0\""
    " cc1_menu=\"1\" cc2_menu=\"0\" midiMod_dep1=\"0.5\" midiMod_dep2=\"0.5\""
    " transp=\"0.75\" porta_onoff=\"0\" porta_time=\"0\""
    " delay_pan=\"0\" out_drive=\"0\" out_limiter=\"0\""
    " rnd_onoff_vco1=\"1\" rnd_onoff_vco2=\"1\" rnd_onoff_vcf=\"1\" rnd_onoff_env1=\"1\" rnd_onoff_env2=\"1\""
    " rnd_onoff_lfo=\"1\" rnd_onoff_delay=\"1\"/>";

/** The host block around a text: "VC2!", the length as unsigned 32-bit little-endian, the
    text and a 0 byte. */
inline std::string hostBlock (const std::string& text)
{
    const auto length = (juce::uint32) text.size();
    std::string block = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        block += (char) ((length >> shift) & 0xff);
    return block + text + '\0';
}

/** An element text that declares a document type or entities, as outside data may: each would
    make the framework's parser recurse until the stack overflows, expand to a huge text or
    read another file. None may reach the parser. */
struct Declaring
{
    const char* what;
    std::string text;
};

/** The hostile declarations, each before an element whose tag and attributes are given. */
inline std::vector<Declaring> declaringTexts (const std::string& tagAndAttributes)
{
    const auto element = "<" + tagAndAttributes + " presetName=\"&a;\"/>";
    const std::string laughs = "<!ENTITY l0 \"ha\"><!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
                               "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\"><!ENTITY a \"&l2;&l2;\">";
    return {
        { "self-referencing entity", "<!DOCTYPE KESMAR [<!ENTITY a \"&xa;\">]>" + element },
        { "entities referencing each other", "<!DOCTYPE KESMAR [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>" + element },
        { "nested expansion", "<!DOCTYPE KESMAR [" + laughs + "]>" + element },
        { "declaration inside a parameter entity",
          "<!DOCTYPE KESMAR [<!ENTITY % p \"<!ENTITY a '&#38;a;'>\"> %p;]>" + element },
        { "external entity", "<!DOCTYPE KESMAR [<!ENTITY a SYSTEM \"/etc/passwd\">]>" + element },
        { "after the XML declaration, lower case",
          "<?xml version=\"1.0\"?>\n<!doctype KESMAR [<!entity a \"&xa;\">]>" + element },
        { "document type without entities", "<!DOCTYPE KESMAR>" + element },
        { "entity declaration without a document type", "<!ENTITY a \"x\">" + element },
    };
}

/** Whether XML text holds a numeric character reference to a character that XML 1.0 forbids: a
    control character other than tab, line feed and carriage return, a surrogate, U+FFFE or
    U+FFFF. A strict reader refuses such text. */
inline bool refersToACharacterXmlForbids (const juce::String& text)
{
    for (int at = text.indexOf ("&#"); at >= 0; at = text.indexOf (at + 2, "&#"))
    {
        const auto reference = text.substring (at + 2).upToFirstOccurrenceOf (";", false, false);
        const auto c = reference.startsWithIgnoreCase ("x") ? reference.substring (1).getHexValue64()
                                                            : reference.getLargeIntValue();
        if ((c < 0x20 && c != 0x9 && c != 0xa && c != 0xd) || (c >= 0xd800 && c <= 0xdfff) || c == 0xfffe
            || c == 0xffff)
            return true;
    }
    return false;
}

inline std::string bytesOf (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace StateFixtures
