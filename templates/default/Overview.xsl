<?xml version="1.0" encoding="utf-8"?>
<!-- Overview: the uses hierarchy of all modules and the class hierarchy. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Overview'"/>
      <xsl:with-param name="current" select="'Overview'"/>
      <xsl:with-param name="body">
        <h1>Overview</h1>
        <xsl:value-of select="$nl"/>
        <h2>Modules and the modules they use</h2>
        <xsl:value-of select="$nl"/>
        <div class="diagram">
{#AllModCallsHier}
        </div>
        <xsl:value-of select="$nl"/>
        <h2>Class hierarchy</h2>
        <xsl:value-of select="$nl"/>
        <div class="diagram">
{#TotalHier}
        </div>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
