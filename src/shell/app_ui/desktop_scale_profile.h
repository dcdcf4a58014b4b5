#pragma once

// Scales the desktop shell's sizes by window width. Every size is given as a base with a
// minimum and a maximum: the base times the width factor, kept within the two.
class DesktopScaleProfile
{
public:
    explicit DesktopScaleProfile(double width) : m_width(width) {}

    double width() const { return m_width; }
    // 0.88 below 900 up to 1.16 from 1920; each threshold belongs to the band above it.
    double factor() const { return factorForWidth(m_width); }
    double scale(double base, double min, double max) const;

    static double factorForWidth(double width);

private:
    double m_width;
};
