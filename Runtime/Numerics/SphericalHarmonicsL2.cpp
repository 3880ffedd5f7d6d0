// Probe arithmetic, directional lights and the linear-to-gamma conversion,
// which squares and cubes each channel's lighting function through the
// projected product of two order-3 expansions.
#include "Runtime/Numerics/SphericalHarmonicsL2.h"

#include <cmath>

namespace
{
// Adds up lighting probes of nine coefficients per colour channel and converts them from linear to
// gamma. Lights, ambient terms and other probes are summed straight into the coefficients, with
// four-float L1 data reordered first. The gamma conversion rescales each channel to a lighting
// function, forms its square and cube with Multiply, combines them in a cubic polynomial and
// scales back. Multiply relies on a table of basis triple integrals that is computed once, on
// first use.
constexpr int kCount = SphericalHarmonicsL2::kCoefficientCount;

// The basis constants, signs included, scaled by 1, 2/3 and 1/4 per band.
constexpr float kFactors[kCount] = {0.2820948f,  -0.32573497f, 0.32573497f, -0.32573497f, 0.2731371f,
                                    -0.2731371f, 0.07884789f,  -0.2731371f, 0.13656854f};
constexpr float kDirectionalScale = 2.956793f;  // 16 pi / 17
// The function scales and the probe scales are reciprocals: 0.2820948 * 3.5449078 and 0.33820426 *
// 2.956793 are both 1. Change them in pairs, or a conversion there and back would no longer keep
// the coefficients.
constexpr float kFunctionBand0 = 0.2820948f;
constexpr float kFunctionHigherBands = 0.33820426f;  // 17 / (16 pi)
constexpr float kProbeBand0 = 3.5449078f;            // sqrt(4 pi)
// The cubic 2.3 f - 2.05455 f² + 0.754545 f³ maps 0 to 0 and 1 to about 1, since the three factors
// sum to 0.999995.
constexpr float kGammaLinear = 2.3f;
constexpr float kGammaSquare = -2.05455f;
constexpr float kGammaCube = 0.754545f;

// A polynomial of degree 2 in x, y, z over the monomials below.
constexpr int kMonomialCount = 10;
constexpr int kMonomialPowers[kMonomialCount][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0},
                                                     {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
// The order must match the rows of kMonomialPowers: polynomials are filled by these names but
// integrated by row index, as with kXY = 7 and row 7 = {1, 1, 0}.
enum Monomial
{
    kOne,
    kX,
    kY,
    kZ,
    kXX,
    kYY,
    kZZ,
    kXY,
    kYZ,
    kXZ
};

using BasisPolynomial = double[kMonomialCount];

// Holds the same nine functions, in the same order and with the same signs, as
// EvaluateSphericalHarmonicsBasis. A change to one must be made in the other, or products would no
// longer fit the stored coefficients.
void FillBasisPolynomials(BasisPolynomial (&basis)[kCount])
{
    for (auto& polynomial : basis)
        for (double& coefficient : polynomial)
            coefficient = 0.0;
    basis[0][kOne] = 0.2820948;
    basis[1][kY] = -0.48860252;
    basis[2][kZ] = 0.48860252;
    basis[3][kX] = -0.48860252;
    basis[4][kXY] = 1.0925485;
    basis[5][kYZ] = -1.0925485;
    basis[6][kZZ] = 0.9461747;
    basis[6][kOne] = -0.9461747 / 3.0;
    basis[7][kXZ] = -1.0925485;
    basis[8][kXX] = 0.54627424;
    basis[8][kYY] = -0.54627424;
}

// The integral of x^a y^b z^c over the unit sphere.
double SphereIntegral(int a, int b, int c)
{
    // An odd power of any coordinate cancels between opposite halves of the sphere.
    if ((a | b | c) & 1)
        return 0.0;
    // The closed form in gamma functions; for a = b = c = 0 it gives 4 pi, the area of the unit
    // sphere.
    return 2.0 * std::tgamma((a + 1) * 0.5) * std::tgamma((b + 1) * 0.5) * std::tgamma((c + 1) * 0.5) /
           std::tgamma((a + b + c + 3) * 0.5);
}

// products[i][j][k] = the integral of Y_i Y_j Y_k over the sphere.
struct TripleProducts
{
    float products[kCount][kCount][kCount];

    TripleProducts()
    {
        BasisPolynomial basis[kCount];
        FillBasisPolynomials(basis);
        for (int i = 0; i < kCount; ++i)
            for (int j = 0; j < kCount; ++j)
                for (int k = 0; k < kCount; ++k)
                    products[i][j][k] = static_cast<float>(Integrate(basis[i], basis[j], basis[k]));
    }

    static double Integrate(const BasisPolynomial& a, const BasisPolynomial& b, const BasisPolynomial& c)
    {
        double sum = 0.0;
        for (int i = 0; i < kMonomialCount; ++i)
            for (int j = 0; j < kMonomialCount; ++j)
                for (int k = 0; k < kMonomialCount; ++k)
                {
                    const double weight = a[i] * b[j] * c[k];
                    if (weight == 0.0)
                        continue;
                    sum += weight * SphereIntegral(kMonomialPowers[i][0] + kMonomialPowers[j][0] + kMonomialPowers[k][0],
                                                   kMonomialPowers[i][1] + kMonomialPowers[j][1] + kMonomialPowers[k][1],
                                                   kMonomialPowers[i][2] + kMonomialPowers[j][2] + kMonomialPowers[k][2]);
                }
        return sum;
    }
};

const TripleProducts& GetTripleProducts()
{
    // A function-local static is initialised once even when threads race to the first call. That
    // call pays for all 729 integrals; later ones only read.
    static const TripleProducts products;
    return products;
}

// Projects the product of two expansions back onto the nine basis functions, dropping the higher
// bands it would also have. out must not be a or b, because both are still read after out[0] is
// written.
void Multiply(const float (&a)[kCount], const float (&b)[kCount], float (&out)[kCount])
{
    const TripleProducts& table = GetTripleProducts();
    for (int k = 0; k < kCount; ++k)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCount; ++i)
            for (int j = 0; j < kCount; ++j)
                sum += table.products[i][j][k] * a[i] * b[j];
        out[k] = sum;
    }
}
}  // namespace

// d must have unit length: the polynomials take x² + y² + z² as 1.
void EvaluateSphericalHarmonicsBasis(const Vector3f& d, float basis[SphericalHarmonicsL2::kCoefficientCount])
{
    basis[0] = 0.2820948f;
    basis[1] = -0.48860252f * d.y;
    basis[2] = 0.48860252f * d.z;
    basis[3] = -0.48860252f * d.x;
    basis[4] = 1.0925485f * d.x * d.y;
    basis[5] = -1.0925485f * d.y * d.z;
    basis[6] = 0.9461747f * (d.z * d.z - 1.0f / 3.0f);
    basis[7] = -1.0925485f * d.x * d.z;
    basis[8] = 0.54627424f * (d.x * d.x - d.y * d.y);
}

void SphericalHarmonicsL2::SetZero()
{
    for (float& coefficient : coefficients)
        coefficient = 0.0f;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    AddWeighted(other, 1.0f);
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        coefficients[i] += other.coefficients[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(float red, float green, float blue)
{
    At(0, 0) += red;
    At(1, 0) += green;
    At(2, 0) += blue;
}

// kFactors carries the same signs as the basis, so they cancel in the linear terms. Red 1 along
// (0, 1, 0) adds 2.956793 * -0.48860252 * -0.32573497, about 0.47, to red coefficient 1.
void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, float red, float green, float blue)
{
    float basis[kCount];
    EvaluateSphericalHarmonicsBasis(direction, basis);
    const float colour[kChannelCount] = {red, green, blue};
    for (int channel = 0; channel < kChannelCount; ++channel)
        for (int k = 0; k < kCount; ++k)
            At(channel, k) += colour[channel] * kDirectionalScale * basis[k] * kFactors[k];
}

void SphericalHarmonicsL2::FromL1(const float l1[kL1FloatCount])
{
    // Clears coefficients 4 to 8, for which L1 data has no values.
    SetZero();
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        const float* source = l1 + 4 * channel;
        // Each channel's source order is constant, x, y, z, while the probe's is constant, y, z,
        // x, so source[1] goes to coefficient 3.
        At(channel, 0) = source[0];
        At(channel, 1) = source[2];
        At(channel, 2) = source[3];
        At(channel, 3) = source[1];
    }
}

void SphericalHarmonicsL2::AddWeightedL1(const float l1[kL1FloatCount], float weight)
{
    SphericalHarmonicsL2 converted;
    converted.FromL1(l1);
    AddWeighted(converted, weight);
}

void SphericalHarmonicsL2::ConvertLinearToGamma()
{
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        float f[kCount];
        // Undoes the probe scaling. For k ≥ 1 a directional light's entry turns back into colour
        // times basis[k].
        for (int k = 0; k < kCount; ++k)
            f[k] = At(channel, k) / kFactors[k] * (k == 0 ? kFunctionBand0 : kFunctionHigherBands);
        float square[kCount];
        float cube[kCount];
        Multiply(f, f, square);
        // The cube is built from the already projected square, so what the first product dropped
        // is missing here too.
        Multiply(square, f, cube);
        for (int k = 0; k < kCount; ++k)
        {
            // Sums and scalings can be done coefficient by coefficient; only the products needed
            // the table.
            const float g = kGammaLinear * f[k] + kGammaSquare * square[k] + kGammaCube * cube[k];
            At(channel, k) = g * (k == 0 ? kProbeBand0 : kDirectionalScale) * kFactors[k];
        }
    }
}
