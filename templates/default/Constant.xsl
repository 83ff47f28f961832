<?xml version="1.0" encoding="utf-8"?>
<!-- The page of a constant: its declaration and the places that use it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:variable name="self" select="id($selfID)"/>
    <xsl:call-template name="page">
      <xsl:with-param name="title"><xsl:call-template name="element-title"><xsl:with-param name="item" select="$self"/></xsl:call-template></xsl:with-param>
      <xsl:with-param name="body">
        <xsl:call-template name="element-heading"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <xsl:call-template name="facts"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <xsl:call-template name="comments"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <h2>Declaration</h2>
        <pre class="decl">{#Decl}</pre>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="ref-by"><xsl:with-param name="item" select="$self"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
