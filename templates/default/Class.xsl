<?xml version="1.0" encoding="utf-8"?>
<!-- The page of a class: its place in the hierarchy, its members, its uses and its source. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>
  <xsl:key name="owner" match="/Items/Item" use="OwnerTypeID"/>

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
        <h2>Hierarchy</h2>
        <div class="diagram">
{#UpDownHier}
        </div>
        <xsl:value-of select="$nl"/>
        <xsl:if test="$self/InheritedBy/Item">
          <h2>Inherited by</h2>
          <xsl:value-of select="$nl"/>
          <ul class="plain">
            <xsl:value-of select="$nl"/>
            <xsl:for-each select="$self/InheritedBy/Item">
              <xsl:call-template name="entry"/>
            </xsl:for-each>
          </ul>
          <xsl:value-of select="$nl"/>
        </xsl:if>
        <xsl:call-template name="members"><xsl:with-param name="members" select="key('owner', $selfID)"/></xsl:call-template>
        <xsl:call-template name="ref-by"><xsl:with-param name="item" select="$self"/></xsl:call-template>
        <xsl:if test="$selfHasSource = '1'">
          <h2>Source</h2>
          <pre class="listing">{#Source}</pre>
          <xsl:value-of select="$nl"/>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
