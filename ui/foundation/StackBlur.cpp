#include "ui/foundation/StackBlur.h"

#include <array>
#include <vector>

namespace
{
constexpr int maxRadius = 254;

// The published tables: for each radius r the weights of the stack sum to
// (r + 1)^2, and multiplier / 2^shift approximates its reciprocal, with the
// shift chosen so that the multiplier lies in 256..512 and the multiplier
// rounded up.
constexpr std::array<StackBlurDivisor, maxRadius + 1> makeTables()
{
    std::array<StackBlurDivisor, maxRadius + 1> tables {};

    for (int r = 0; r <= maxRadius; ++r)
    {
        const juce::uint64 divisor = (juce::uint64) (r + 1) * (juce::uint64) (r + 1);
        int log2 = 0;
        while ((divisor >> (log2 + 1)) != 0)
            ++log2;

        const int shift = 9 + log2;
        const juce::uint64 numerator = (juce::uint64) 1 << shift;
        tables[(size_t) r] = { (juce::uint32) ((numerator + divisor - 1) / divisor), shift };
    }

    return tables;
}

constexpr auto divisorTables = makeTables();

// One pass over `count` lines of `length` pixels. Pixel i of line n lies at
// base + n * lineStride + i * pixelStride; every one of `channels` bytes of a
// pixel is blurred independently.
void blurLines (juce::uint8* base, int count, int length, int lineStride, int pixelStride, int channels, int radius)
{
    if (length <= 0 || count <= 0)
        return;

    const int div = radius * 2 + 1;
    const int lastIndex = length - 1;
    const auto [multiplier, shift] = divisorTables[(size_t) radius];

    std::vector<juce::uint32> stack ((size_t) (div * channels));

    for (int line = 0; line < count; ++line)
    {
        auto* lineStart = base + line * lineStride;

        for (int c = 0; c < channels; ++c)
        {
            auto pixel = [&] (int i) -> juce::uint32
            { return lineStart[i * pixelStride + c]; };
            auto* stk = stack.data() + c * div;

            juce::uint64 sum = 0;
            juce::uint64 sumIn = 0;
            juce::uint64 sumOut = 0;

            // The left half of the stack and its centre repeat the first pixel.
            const auto first = pixel (0);
            for (int i = 0; i <= radius; ++i)
            {
                stk[i] = first;
                sum += (juce::uint64) first * (juce::uint64) (i + 1);
                sumOut += first;
            }

            for (int i = 1; i <= radius; ++i)
            {
                const auto p = pixel (juce::jmin (i, lastIndex));
                stk[i + radius] = p;
                sum += (juce::uint64) p * (juce::uint64) (radius + 1 - i);
                sumIn += p;
            }

            int stackPointer = radius;
            int sourceIndex = juce::jmin (radius, lastIndex);

            for (int i = 0; i < length; ++i)
            {
                lineStart[i * pixelStride + c] = (juce::uint8) ((sum * multiplier) >> shift);

                sum -= sumOut;

                int stackStart = stackPointer + div - radius;
                if (stackStart >= div)
                    stackStart -= div;

                sumOut -= stk[stackStart];

                if (sourceIndex < lastIndex)
                    ++sourceIndex;

                const auto incoming = pixel (sourceIndex);
                stk[stackStart] = incoming;
                sumIn += incoming;
                sum += sumIn;

                if (++stackPointer >= div)
                    stackPointer = 0;

                const auto leaving = stk[stackPointer];
                sumOut += leaving;
                sumIn -= leaving;
            }
        }
    }
}
} // namespace

StackBlurDivisor stackBlurDivisor (int radius)
{
    return divisorTables[(size_t) juce::jlimit (0, maxRadius, radius)];
}

void stackBlurImage (juce::Image& image, int radius)
{
    if (!image.isValid() || radius < 1)
        return;

    radius = juce::jmin (radius, maxRadius);

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const int channels = data.pixelStride;

    blurLines (data.data, data.height, data.width, data.lineStride, data.pixelStride, channels, radius);
    blurLines (data.data, data.width, data.height, data.pixelStride, data.lineStride, channels, radius);
}
