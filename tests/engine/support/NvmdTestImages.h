#pragma once

// Builds NVMD model images for tests, independently of the engine's reader: its own
// byte writer, its own bitwise CRC-32 and its own weight-count arithmetic.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using LayerShape = std::pair<uint32_t, uint32_t>; // dilation, kernel size

// The shipped topology: 23 layers, 12,146 weights, 48,832 bytes.
std::vector<LayerShape> embeddedTopology();

// Floats an image of these layers carries (input projection, layers, head, bias, gain).
uint64_t nvmdWeightCount (const std::vector<LayerShape>& layers);

// Weights in file order, uniformly random in +-scale; output bias 0 and output gain 1
// unless zeroBiases is false. With zeroBiases every bias (layer, mix, output) is 0.
std::vector<float> randomNvmdWeights (const std::vector<LayerShape>& layers, uint32_t seed, float scale,
                                      bool zeroBiases = false);

// A complete image; the reserved header bytes are non-zero.
std::vector<uint8_t> makeNvmdImage (const std::vector<LayerShape>& layers, const std::vector<float>& weights,
                                    uint32_t sampleRate = 48000);

void putU32 (std::vector<uint8_t>& image, std::size_t offset, uint32_t value);
void putF32 (std::vector<uint8_t>& image, std::size_t offset, float value);
// Recomputes the header's checksum after the body was edited.
void resealNvmdImage (std::vector<uint8_t>& image);
uint32_t bitwiseCrc32 (const uint8_t* data, std::size_t size);

// Reads a file of the source tree (tests run with VEV_SOURCE_DIR set).
std::vector<uint8_t> readSourceFile (const std::string& relativePath);
